/*
 * Turns hex colour text into float channels from 0 to 1, checking length and digits before any
 * value is returned.
 */
#include "engine/core/Math.h"

#include <cstring>

namespace engine {

Color Color::FromHex(const char* hex) {
    if (hex == nullptr) return White();
    if (*hex == '#') ++hex;
    size_t n = std::strlen(hex);
    if (n != 6 && n != 8) return White();
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    // Alpha starts at 1, so six digits give an opaque colour.
    float v[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < n / 2; ++i) {
        int hi = nibble(hex[2 * i]), lo = nibble(hex[2 * i + 1]);
        if (hi < 0 || lo < 0) return White();
        // "80" gives 8 * 16 + 0 = 128, and 128 / 255 is about 0.502.
        v[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return {v[0], v[1], v[2], v[3]};
}

}  // namespace engine

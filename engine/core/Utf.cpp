/*
 * Turns UTF-16 byte pairs into code points and writes each out as one to four UTF-8 bytes.
 */
#include "engine/core/Utf.h"

#include <cstdint>

namespace engine {

// The caller keeps cp within Unicode's range, as it is not checked here. 0xE9 takes the two-byte
// branch and gives C3 A9.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string DecodeUtf16(const std::string& bytes, bool bigEndian) {
    std::string out;
    size_t i = 0;
    auto unit = [&](size_t at) -> uint32_t {
        auto b0 = static_cast<unsigned char>(bytes[at]);
        auto b1 = static_cast<unsigned char>(bytes[at + 1]);
        return bigEndian ? (static_cast<uint32_t>(b0) << 8) | b1 : (static_cast<uint32_t>(b1) << 8) | b0;
    };
    while (i + 1 < bytes.size()) {
        uint32_t u = unit(i);
        i += 2;
        // A high surrogate is joined only with a low one right after it. Otherwise just its own
        // two bytes are used up, and the next unit is decoded afresh.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < bytes.size()) {
            uint32_t low = unit(i);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                i += 2;
                // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
                AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                continue;
            }
        }
        AppendUtf8(out, (u >= 0xD800 && u <= 0xDFFF) ? 0xFFFD : u);
    }
    return out;
}

}  // namespace engine

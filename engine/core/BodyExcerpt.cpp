/*
 * Builds the excerpt in two steps: choose how many bytes to show, then copy them with control
 * characters escaped.
 */
#include "engine/core/BodyExcerpt.h"

namespace engine {

std::string BodyExcerpt::Of(std::string_view body) {
    size_t shown = body.size();
    if (shown > kMaxBytes) {
        // body[shown] is the first byte left out. If a three-byte character starts at index 2047,
        // byte 2048 is a continuation, so the cut moves back to 2047.
        shown = kMaxBytes;
        // Back up over continuation bytes so the cut does not split a character.
        while (shown > 0 && (static_cast<unsigned char>(body[shown]) & 0xC0) == 0x80)
            --shown;
    }
    std::string out;
    out.reserve(shown + 32);
    static const char* hex = "0123456789ABCDEF";
    for (size_t i = 0; i < shown; ++i) {
        // Unsigned, because a negative char from a UTF-8 byte would pass the c < 0x20 test below.
        auto c = static_cast<unsigned char>(body[i]);
        switch (c) {
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20 || c == 0x7F) {
                    out += "\\x";
                    out += hex[c >> 4];
                    out += hex[c & 0xF];
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    // Both numbers count bytes of the body, not of the longer escaped text.
    if (shown < body.size())
        out += " ... [" + std::to_string(body.size()) + " bytes, first " + std::to_string(shown) + " shown]";
    return out;
}

}  // namespace engine

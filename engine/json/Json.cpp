#include "engine/json/Json.h"

#include <charconv>
#include <cstdio>

#include "engine/core/Gcc12StringWarnings.h"

namespace engine {
namespace {

// Depth of brackets outside strings; refuses input nested beyond kMaxJsonDepth before the parser sees it.
bool DepthWithinLimit(std::string_view text) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string and brackets behind it stay uncounted.
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // Exactly kMaxJsonDepth open brackets still pass; one more is refused.
            if (++depth > kMaxJsonDepth) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

// Decodes one UTF-8 sequence at text[i]; advances i. Bad bytes give U+FFFD and advance by one.
char32_t NextCodePoint(const std::string& text, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char b0 = byte(i);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int length = 0;
    char32_t cp = 0;
    // The smallest code point that needs this length, used below to refuse overlong forms.
    char32_t minimum = 0;
    if ((b0 & 0xE0) == 0xC0) {
        length = 2;
        cp = b0 & 0x1F;
        minimum = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        length = 3;
        cp = b0 & 0x0F;
        minimum = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        length = 4;
        cp = b0 & 0x07;
        minimum = 0x10000;
    } else {
        ++i;
        return 0xFFFD;
    }
    // A sequence cut off by the end of the text is caught here, before its missing bytes would be
    // read.
    if (i + static_cast<size_t>(length) > text.size()) {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k < length; ++k) {
        unsigned char b = byte(i + static_cast<size_t>(k));
        if ((b & 0xC0) != 0x80) {
            // Only the lead byte is given up, so the byte that broke the sequence is read again as
            // a start: C3 41 gives U+FFFD and then 'A'.
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    // Refuses overlong forms, values past Unicode's end and encoded surrogates. C0 AF decodes to
    // 0x2F, below the minimum 0x80, so it yields U+FFFD, and AF then yields another.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return 0xFFFD;
    }
    i += static_cast<size_t>(length);
    return cp;
}

void AppendUnicodeEscape(std::string& out, unsigned unit) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "\\u%04X", unit & 0xFFFFu);
    out += buffer;
}

void AppendAsciiText(std::string& out, const std::string& text) {
    out += '"';
    for (size_t i = 0; i < text.size();) {
        // NextCodePoint moves i on by at least one byte even for bad input, so the loop always
        // ends.
        char32_t cp = NextCodePoint(text, i);
        switch (cp) {
            case '"':
                out += "\\\"";
                continue;
            case '\\':
                out += "\\\\";
                continue;
            case '\b':
                out += "\\b";
                continue;
            case '\f':
                out += "\\f";
                continue;
            case '\n':
                out += "\\n";
                continue;
            case '\r':
                out += "\\r";
                continue;
            case '\t':
                out += "\\t";
                continue;
            default:
                break;
        }
        // DEL (0x7F) falls outside this range and is escaped like the control characters.
        if (cp >= 0x20 && cp <= 0x7E) {
            out += static_cast<char>(cp);
        } else if (cp > 0xFFFF) {
            char32_t v = cp - 0x10000;
            AppendUnicodeEscape(out, static_cast<unsigned>(0xD800 + (v >> 10)));
            AppendUnicodeEscape(out, static_cast<unsigned>(0xDC00 + (v & 0x3FF)));
        } else {
            AppendUnicodeEscape(out, static_cast<unsigned>(cp));
        }
    }
    out += '"';
}

void AppendShortest(std::string& out, double v) {
    if (!std::isfinite(v)) {
        out += "null";  // JSON has no NaN or infinity
        return;
    }
    char buffer[64];
    // Gives the fewest digits that read back as the same double. A whole value has no decimal
    // point, so 1.0 is written as 1 and parses back as an integer.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    out.append(buffer, result.ptr);
}

void AppendAscii(std::string& out, const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
            out += "null";
            return;
        case Json::value_t::boolean:
            out += value.get<bool>() ? "true" : "false";
            return;
        case Json::value_t::number_integer:
            // Integers keep their own branches because a trip through double would lose digits
            // above 2^53.
            out += std::to_string(value.get<int64_t>());
            return;
        case Json::value_t::number_unsigned:
            out += std::to_string(value.get<uint64_t>());
            return;
        case Json::value_t::number_float:
            AppendShortest(out, value.get<double>());
            return;
        case Json::value_t::string:
            AppendAsciiText(out, value.get_ref<const std::string&>());
            return;
        case Json::value_t::array: {
            out += '[';
            bool first = true;
            for (const auto& item : value) {
                if (!first) out += ',';
                first = false;
                AppendAscii(out, item);
            }
            out += ']';
            return;
        }
        case Json::value_t::object: {
            out += '{';
            bool first = true;
            for (auto it = value.begin(); it != value.end(); ++it) {
                if (!first) out += ',';
                first = false;
                // Keys take the same escaping as string values.
                AppendAsciiText(out, it.key());
                out += ':';
                AppendAscii(out, it.value());
            }
            out += '}';
            return;
        }
        case Json::value_t::binary:
        case Json::value_t::discarded:
            out += "null";
            return;
    }
    out += "null";
}

}  // namespace

// The base class is initialised first, so the message is built from path and reason before the
// members move them away.
JsonError::JsonError(std::string path, std::string reason)
    : std::runtime_error(path.empty() ? reason : path + ": " + reason),
      path_(std::move(path)),
      reason_(std::move(reason)) {}

// Returns a new error with the field put before the path and leaves this one unchanged. A dot is
// added only before a name: "items" before "[2].x" gives "items[2].x", and "pos" before "x" gives
// "pos.x".
JsonError JsonError::InField(std::string_view field) const {
    std::string path(field);
    if (!path_.empty()) {
        if (path_.front() != '[') path += '.';
        path += path_;
    }
    return JsonError(std::move(path), reason_);
}

PENROAD_GCC12_STRING_WARNINGS_OFF
JsonError JsonError::AtIndex(size_t index) const {
    // Index 2 before the path "x" gives "[2].x", and before "[0]" gives "[2][0]".
    std::string path = "[" + std::to_string(index) + "]";
    if (!path_.empty()) {
        if (path_.front() != '[') path += '.';
        path += path_;
    }
    return JsonError(std::move(path), reason_);
}
PENROAD_GCC12_STRING_WARNINGS_ON

std::optional<Json> ParseJson(std::string_view text, std::string* error) {
    if (!DepthWithinLimit(text)) {
        if (error != nullptr) *error = "JSON nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
        return std::nullopt;
    }
    // The library reports bad text by throwing; here that becomes an empty result, with the
    // message passed on if the caller asked for it.
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const std::exception& e) {
        if (error != nullptr) *error = e.what();
        return std::nullopt;
    }
}

std::string Dump(const Json& value) {
    // Indent -1 keeps the output on one line, and false leaves non-ASCII text as UTF-8. With the
    // replace handler, invalid UTF-8 becomes U+FFFD; the default handler would throw.
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string DumpAscii(const Json& value) {
    std::string out;
    AppendAscii(out, value);
    return out;
}

namespace json_detail {

// Never returns. The path is left empty because only the callers further out know the field or
// index.
void Fail(const Json& found, std::string_view expected) {
    std::string got = found.type_name();
    // Numbers also show their value, as in "expected an object, got number 5".
    if (found.is_number()) got += " " + Dump(found);
    throw JsonError({}, "expected " + std::string(expected) + ", got " + got);
}

void RequireObject(const Json& value) {
    if (!value.is_object()) Fail(value, "an object");
}

// Goes through the float's shortest decimal text, so 0.1f becomes the double 0.1, where a plain
// cast would give 0.10000000149011612 and print all those digits.
double ShortestFloat(float v) {
    if (!std::isfinite(v)) return static_cast<double>(v);
    char buffer[32];
    auto written = std::to_chars(buffer, buffer + sizeof buffer, v);
    // from_chars leaves its target untouched on failure, so the plain cast stands as the fallback.
    double out = static_cast<double>(v);
    std::from_chars(buffer, written.ptr, out);
    return out;
}

}  // namespace json_detail
}  // namespace engine

#pragma once
// Small text-encoding helpers shared by the renderer and the HTTP readers.
#include <string>

namespace engine {

// Appends one code point as UTF-8.
void AppendUtf8(std::string& out, char32_t cp);

// UTF-16 bytes (little- or big-endian) as UTF-8; a lone surrogate becomes U+FFFD and an odd last byte is
// dropped.
std::string DecodeUtf16(const std::string& bytes, bool bigEndian);

}  // namespace engine

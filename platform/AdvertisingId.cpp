/*
 * Shortens an id for display and replaces its occurrences inside longer text.
 */
#include "platform/AdvertisingId.h"

namespace platform {

std::string AdvertisingId::Mask(std::string_view id) {
    if (id.empty()) return "";
    return std::string(id.substr(0, 8)) + "... (" + std::to_string(id.size()) + " chars)";
}

std::string AdvertisingId::MaskIn(std::string text, std::string_view id) {
    if (id.empty()) return text;
    const std::string masked = Mask(id);
    // The search resumes after the inserted mask: "abc" occurs in its own mask "abc... (3 chars)"
    // and would match forever.
    for (size_t at = text.find(id); at != std::string::npos; at = text.find(id, at + masked.size()))
        text.replace(at, id.size(), masked);
    return text;
}

}  // namespace platform

#pragma once
// The advertising id identifies the player to every ad and analytics partner: it goes on the wire whole, but
// a log line or a trace shows only enough of it to tell two ids apart.
#include <string>
#include <string_view>

namespace platform {

class AdvertisingId {
public:
    // Its first 8 characters and its length ("7d3c2a91... (36 chars)"); empty for an empty id.
    static std::string Mask(std::string_view id);
    // `text` with every occurrence of `id` masked (unchanged when `id` is empty).
    static std::string MaskIn(std::string text, std::string_view id);
};

}  // namespace platform

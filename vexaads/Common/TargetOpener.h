#pragma once
// Opens an ad's target. The link comes from the exchange's reply, so only web links (http, https) reach the
// platform's opener; any other scheme is refused with a warning and nothing is opened.
#include <string>

namespace VexaAds {

class TargetOpener {
public:
    // True when the platform opened it.
    static bool Open(const std::string& url);
    static bool IsWebLink(const std::string& url);
};

}  // namespace VexaAds

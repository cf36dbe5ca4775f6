#pragma once
// Payload types of the native-ad client: one prefetched ad, the info and error arguments of the banner
// manager's events, and the names its analytics events carry.
#include <memory>
#include <string>

#include "engine/json/Json.h"
#include "engine/ui/Graphic.h"

namespace VexaAds {

struct AdsData {
    std::string title;
    engine::ui::SpritePtr sprite;
    std::string url;
    std::shared_ptr<engine::Json> adm;  // the parsed native markup
    int flag = 0;                       // fill serial: every successful prefetch adds 1
};

// The info argument of the manager's events; always passed as none.
class VexaAdsInfo {};

class VexaAdsErrorInfo {
public:
    VexaAdsErrorInfo() = default;
    VexaAdsErrorInfo(std::string text) : errorInof(std::move(text)) {}  // NOLINT: implicit, as text
    operator std::string() const { return errorInof; }                  // NOLINT

    std::string errorInof;
};

using VexaAdsInfoPtr = std::shared_ptr<VexaAdsInfo>;
using VexaAdsErrorInfoPtr = std::shared_ptr<VexaAdsErrorInfo>;

}  // namespace VexaAds

class VexaCommonProperty {
public:
    inline static const std::string sdkName = "VexaDirect";
    inline static const std::string adsBanner = "VexaNativeBanner";
};

#include "sdk/SdkComponents.h"

#include "engine/serialize/Registry.h"
#include "sdk/Ads/AdsManager.h"
#include "sdk/OverSeasAd/SDKHelper.h"
#include "sdk/OverSeasAd/SDKSwitcher.h"
#include "sdk/Scripts/ForceInterstitialHelper.h"
#include "sdk/Scripts/UIAds.h"

namespace SDPackage {

void RegisterComponents(engine::Registry& registry) {
    registry.Register<AdsManager>("AdsManager")
        .Register<SDKSwitcher>("SDKSwitcher")
        .Register<SDKHelper>("SDKHelper")
        .Register<ForceInterstitialHelper>("ForceInterstitialHelper")
        .Register<UIAds>("UIAds");
}

}  // namespace SDPackage

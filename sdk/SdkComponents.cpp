/*
 * Registers the SDK package's component types with the engine's registry, each under a string
 * equal to its class name. The calls are chained, so the whole list is one statement; a new
 * component needs its header included above and a link in the chain.
 */
#include "sdk/SdkComponents.h"

#include "engine/serialize/Registry.h"
#include "sdk/Ads/AdsManager.h"
#include "sdk/OverSeasAd/AdsTest.h"
#include "sdk/OverSeasAd/SDKHelper.h"
#include "sdk/OverSeasAd/SDKSwitcher.h"
#include "sdk/Scripts/DebugManager.h"
#include "sdk/Scripts/FPS.h"
#include "sdk/Scripts/ForceInterstitialHelper.h"
#include "sdk/Scripts/LoadingProgress.h"
#include "sdk/Scripts/UIAds.h"
#include "sdk/Utility/HyperLink.h"
#include "sdk/Utility/RewardedAdsButtonSelfCheck.h"

namespace SDPackage {

void RegisterComponents(engine::Registry& registry) {
    // The string is written out separately from the type, so renaming a class leaves its
    // registered name as it was.
    registry.Register<AdsManager>("AdsManager")
        .Register<SDKSwitcher>("SDKSwitcher")
        .Register<SDKHelper>("SDKHelper")
        .Register<ForceInterstitialHelper>("ForceInterstitialHelper")
        .Register<UIAds>("UIAds")
        .Register<LoadingProgress>("LoadingProgress")
        .Register<HyperLink>("HyperLink")
        .Register<FPS>("FPS")
        .Register<DebugManager>("DebugManager")
        .Register<TestFullScreen>("TestFullScreen")
        .Register<TestBanner>("TestBanner")
        .Register<RewardedAdsButtonSelfCheck>("RewardedAdsButtonSelfCheck")
        .Register<AdsTest>("AdsTest");
}

}  // namespace SDPackage

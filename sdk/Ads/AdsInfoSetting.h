#pragma once
// The ad settings asset "AdsSetting" (assets/AdsSetting.json) and its loader. Main thread only.
//
// One object is shared by every reader: remote config writes the cool-downs and start levels into it and
// everybody sees the new values at once.
#include <memory>
#include <string>
#include <vector>

#include "engine/json/Json.h"

namespace SDPackage {

class AdsInfoSetting {
public:
    std::string overseasAppId;
    std::string overseasSystemId;
    std::string overseasChannelId;
    std::string overseasBannerId;
    std::string overseasInterstitialId;
    std::string overseasRewardId;
    std::string overseasAppOpenId;
    std::string bannerId;
    std::string interstitialId;
    std::string rewardId;
    std::string appOpenId;
    std::string maxBannerId;
    std::string maxInterstitialId;
    std::string maxRewardId;
    std::string maxAppOpenId;
    int interstitialAdsCd = 30;
    int forceAdsCd = 60;
    int freshmanInterAdsCd = 90;
    int bannerShowCd = 60;
    bool needAppOpenAdsProtection = true;
    float appOpenAdsProtectionCd = 5.0f;
    int appOpenAdsStartLevel = 15;
    int interstitialAdsStartLevel = 5;
    int interstitialAdsSecondLevel = 15;
    int bannerAdsStartLevel = 6;
    bool preinstalled = false;
    bool preinstalledSp = false;
    bool adsStartModel = false;
    bool noRewardAd = false;
    bool topBanner = false;

    // Keys the asset leaves out keep the defaults above.
    ENGINE_JSON_RECORD(AdsInfoSetting, overseasAppId, overseasSystemId, overseasChannelId, overseasBannerId,
                       overseasInterstitialId, overseasRewardId, overseasAppOpenId, bannerId, interstitialId,
                       rewardId, appOpenId, maxBannerId, maxInterstitialId, maxRewardId, maxAppOpenId,
                       interstitialAdsCd, forceAdsCd, freshmanInterAdsCd, bannerShowCd,
                       needAppOpenAdsProtection, appOpenAdsProtectionCd, appOpenAdsStartLevel,
                       interstitialAdsStartLevel, interstitialAdsSecondLevel, bannerAdsStartLevel,
                       preinstalled, preinstalledSp, adsStartModel, noRewardAd, topBanner)
};

class AdsInfoBase {
public:
    static constexpr const char* kResourcePath = "AdsSetting";

    // The shared settings, loaded on first use; never null. A missing or broken asset (a value of the wrong
    // type anywhere) is logged once and the defaults are used for the rest of the run.
    static std::shared_ptr<AdsInfoSetting> Setting();
    static void SetSetting(std::shared_ptr<AdsInfoSetting> setting);
    // Loads the asset now.
    static void Init();
    static void ResetForTests();

private:
    static inline std::shared_ptr<AdsInfoSetting> _setting;
};

// Fill of a bar that runs for `durationSeconds`: elapsed / duration clamped to 0..1. A duration of 0 or
// less (or not a number) is full at once; an elapsed time that is not a number counts as 0.
float ProtectionProgress(float elapsedSeconds, float durationSeconds);

}  // namespace SDPackage

#pragma once
// The ad settings asset "AdsSetting" (assets/AdsSetting.json) and its loader. Main thread only.
//
// One object is shared by every reader: remote config writes the cool-downs and start levels into it and
// everybody sees the new values at once.
#include <memory>
#include <string>
#include <vector>

#include "engine/json/JsonTypes.h"
#include "engine/resources/Resources.h"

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

    // Fields the JSON names override the defaults. A field of the wrong type is logged and keeps its default;
    // an unknown key is logged as a warning. Throws std::runtime_error when `json` is not an object.
    static AdsInfoSetting FromJson(const engine::Json& json, const std::string& source);
};

class AdsInfoBase {
public:
    static constexpr const char* kResourcePath = "AdsSetting";

    // The shared settings, loaded on first use; never null. A missing or broken asset is logged once and
    // the defaults are used for the rest of the run.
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

template <>
struct engine::AssetTraits<SDPackage::AdsInfoSetting> {
    static const std::vector<std::string>& Extensions();
    // Throws std::runtime_error (file named) when the file cannot be read or is not a JSON object.
    static std::shared_ptr<SDPackage::AdsInfoSetting> LoadFile(const std::string& file,
                                                               const std::string& resourcePath);
};

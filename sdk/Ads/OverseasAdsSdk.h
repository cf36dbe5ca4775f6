#pragma once
// The ad backend on the partner's overseas ad SDK, reached through the maker's Java bridge: a manager class
// that initialises the SDK and one singleton per format (interstitial, rewarded, template banner, app-open).
// Each format is requested once; showing, caching and reloading after a show are the bridge's. Every
// exposure goes to the partner tracker, and a rewarded exposure is the reward.
//
// Main thread, except the proxies' callbacks, which arrive on Java threads: the init-complete work and the
// reward are posted through ThreadedCallback; load and exposure reports run where they arrive and touch no
// state of the backend.
#include <memory>
#include <optional>
#include <string>

#include "platform/java/AndroidJava.h"
#include "sdk/Ads/AdsInfoSetting.h"
#include "sdk/Ads/IAdsSDK.h"

namespace SDPackage {

class OverSeaAdsCallBack;

class OverseasAdsSdk : public IAdsSDK {
public:
    static constexpr const char* PackageName = "com.corvanta.admob.overseasadsbridge";
    static constexpr const char* AdsPackageName = "com.corvanta.admob.overseasadsbridge.Ads";
    static constexpr const char* AdsManagerClass = ".OverSeasAdsManager";
    static constexpr const char* InterstitialClass = ".InterstitialAd";
    static constexpr const char* RewardedClass = ".RewardedAd";
    static constexpr const char* BannerClass = ".TemplateAds";
    static constexpr const char* AppOpenClass = ".AppOpenAd";

    enum class Format { AppOpen, Interstitial, Rewarded, Banner };

    explicit OverseasAdsSdk(std::shared_ptr<AdsInfoSetting> adsInfo);
    ~OverseasAdsSdk() override;
    OverseasAdsSdk(const OverseasAdsSdk&) = delete;
    OverseasAdsSdk& operator=(const OverseasAdsSdk&) = delete;

    void OnInit() override;
    void ShowAppOpen(bool forceShow) override;
    // Requests a banner while the gate is open; never hides one.
    void ShowBanner() override;
    void ShowReward() override;
    void ShowInterstitial() override;
    bool RewardAdsReady() override;
    void PauseState(bool /*isPaused*/) override {}

    // The host activity, or a null object (logged) when it cannot be read. Any caller.
    static platform::AndroidJavaObject GetActivity();

    // Unit ids: the overseas one, else the AdMob one (app-open: then the MAX one).
    std::string InterstitialUnitId() const;
    std::string RewardUnitId() const;
    std::string BannerUnitId() const;
    std::string AppOpenUnitId() const;

    bool splashInited() const { return _splashInited; }
    bool hasInterstitial() const { return static_cast<bool>(_interstitialObject); }
    bool hasRewarded() const { return static_cast<bool>(_rewardedObject); }
    bool hasBanner() const { return static_cast<bool>(_bannerObject); }
    bool hasAppOpen() const { return static_cast<bool>(_appOpenObject); }

private:
    class Stopwatch;
    struct Life {};

    void OnInitComplete();
    // The format's proxy: load timing and exposure reports (any thread), nothing else.
    static std::shared_ptr<OverSeaAdsCallBack> MakeAdCallback(Format format,
                                                              std::shared_ptr<Stopwatch> watch);

    std::shared_ptr<AdsInfoSetting> _adsInfo;
    std::optional<platform::AndroidJavaClass> _adManagerClass;
    std::optional<platform::AndroidJavaClass> _interstitialClass;
    std::optional<platform::AndroidJavaClass> _rewardedClass;
    std::optional<platform::AndroidJavaClass> _bannerClass;
    std::optional<platform::AndroidJavaClass> _appOpenClass;
    platform::AndroidJavaObject _interstitialObject;
    platform::AndroidJavaObject _rewardedObject;
    platform::AndroidJavaObject _bannerObject;
    platform::AndroidJavaObject _appOpenObject;
    platform::AndroidJavaObject _activity;
    bool _splashInited = false;

    std::shared_ptr<Stopwatch> initWatch_;
    std::shared_ptr<Stopwatch> appOpenWatch_;
    std::shared_ptr<Stopwatch> interstitialWatch_;
    std::shared_ptr<Stopwatch> rewardedWatch_;
    std::shared_ptr<Stopwatch> bannerWatch_;
    // Work posted to the main thread runs only while the backend lives.
    std::shared_ptr<Life> life_ = std::make_shared<Life>();
};

}  // namespace SDPackage

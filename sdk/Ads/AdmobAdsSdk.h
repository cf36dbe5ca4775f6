#pragma once
// The ad backend on the AdMob mobile-ads SDK. Keeps one banner view and at most one loaded interstitial,
// rewarded and app-open ad; loads them after the SDK's initialisation and reloads each after it was shown,
// with one back-off shared by all formats. Shows the app-open ad itself: when the first one has loaded, and
// whenever the app returns to the foreground, if the pacing rules allow.
//
// Main thread, except the SDK's callbacks: those that change state post their work through
// ThreadedCallback (it runs in the facade's next update); report-only ones (paid, clicked, opened) run where
// they arrive and touch no state of the backend.
#include <memory>
#include <optional>
#include <string>

#include "platform/GameAnalytics.h"
#include "platform/MobileAds.h"
#include "sdk/Ads/AdsInfoSetting.h"
#include "sdk/Ads/IAdsSDK.h"

namespace SDPackage {

class AdmobAdsSdk : public IAdsSDK {
public:
    static constexpr const char* AdmobSdkName = "admob";
    enum class Format { AppOpen, Banner, Rewarded, Interstitial };

    explicit AdmobAdsSdk(std::shared_ptr<AdsInfoSetting> adsInfo);
    ~AdmobAdsSdk() override;
    AdmobAdsSdk(const AdmobAdsSdk&) = delete;
    AdmobAdsSdk& operator=(const AdmobAdsSdk&) = delete;

    void OnInit() override;
    // App-open ads are shown by the backend itself.
    void ShowAppOpen(bool /*forceShow*/) override {}
    void ShowBanner() override;
    void ShowReward() override;
    void ShowInterstitial() override;
    bool RewardAdsReady() override;
    void PauseState(bool /*isPaused*/) override {}

    bool IsAppOpenAdAvailable() const;
    // Main thread: the SDK's app state (its notifier's events are posted here); a return to the
    // foreground tries the app-open show.
    void OnAppStateChanged(platform::admob::AppState state);

    // Seconds before the next back-off reload after `reloadTimes` reloads: 2, 4, ... 64, then 64.
    static int BackoffDelay(int reloadTimes);
    int reloadTimes() const { return _reloadTimes; }
    bool hasBannerView() const { return _bannerView != nullptr; }
    bool hasRewardedAd() const { return _rewardedAd != nullptr; }
    bool hasInterstitialAd() const { return _interstitialAd != nullptr; }
    bool hasAppOpenAd() const { return _appOpenAd != nullptr; }

private:
    struct Life {};
    using Weak = std::weak_ptr<Life>;
    // Any thread: runs `work` on the main thread if the backend still lives then. Worker-side handlers hold
    // only `life` (taken on the main thread), never read the backend.
    template <class F>
    static void Post(const Weak& life, F work);
    Weak life() const { return life_; }

    void OnInitComplete(double elapsedSeconds);
    void Load(Format format);
    void LoadBanner();
    void CreateBannerView();
    template <class Ad>
    void LoadFullScreen(Format format, std::shared_ptr<Ad>& held, const std::string& unitId);
    template <class Ad>
    void OnFullScreenLoaded(Format format, std::shared_ptr<Ad>& held, const std::string& unitId,
                            std::shared_ptr<Ad> ad, const std::optional<platform::admob::LoadAdError>& error,
                            double startedAt);
    template <class Ad>
    void AttachHandlers(Format format, const std::shared_ptr<Ad>& ad);
    void ReloadWithBackoff(Format format);
    void ShowAppOpenAd();

    std::shared_ptr<AdsInfoSetting> _adsInfo;
    int _reloadTimes = 0;
    double initWatch = 0;  // start of the SDK's initialisation, real seconds
    std::shared_ptr<platform::admob::BannerView> _bannerView;
    std::shared_ptr<platform::admob::RewardedAd> _rewardedAd;
    std::shared_ptr<platform::admob::InterstitialAd> _interstitialAd;
    std::shared_ptr<platform::admob::AppOpenAd> _appOpenAd;
    bool _isFirstOpenAdd = true;
    int appStateSubscription_ = 0;
    std::shared_ptr<Life> life_ = std::make_shared<Life>();
};

}  // namespace SDPackage

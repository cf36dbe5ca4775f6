/*
 * Runs four ad formats through one cycle: initialisation completes, each format is requested, its
 * events are wired to analytics, and a closed ad or a failed show leads to a new request. The
 * full-screen formats share templates that take their member slot by reference, while the banner
 * keeps one view and loads it again. Callbacks that change state go through Post with a weak life
 * token; those that only report capture no backend pointer. OnInit has to come first, since its
 * completion starts the loads. The reload delay grows with a counter common to the formats, which
 * an earned reward sets back to zero.
 */
#include "sdk/Ads/AdmobAdsSdk.h"

#include <algorithm>
#include <climits>
#include <exception>

#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "sdk/Ads/AdsLogic.h"
#include "sdk/DataTrack/VexaGameAnalyticsManager.h"
#include "sdk/Firebase/FirebaseAnalyticsService.h"
#include "sdk/Scripts/UIAds.h"

using engine::Log;
namespace admob = platform::admob;
using platform::GAAdAction;
using platform::GAAdType;
using platform::GameAnalytics;
using VexaVesk::Analytics::AdFormat;
using VexaVesk::Analytics::VexaGameAnalyticsManager;

namespace SDPackage {
namespace {

// What differs between the formats: texts, analytics names and the partner tracker's format. The banner
// has no load result or open failure of its own: its texts of those are empty.
struct FormatInfo {
    const char* loadLine;       // null: none
    const char* loadErrorLine;  // prefix of the error's text
    const char* loadedLine;     // prefix of the response's text
    const char* timingName;     // parameter of "AdmobAdsInitElapsedTime"
    const char* closedLine;
    const char* openFailedLine;
    GAAdType adType;
    AdFormat vexaFormat;
    const char* placement;  // null: the pending reward type
};

// The tables are function-local statics, so they are built once, even when several threads arrive
// together, and the returned reference stays valid in late callbacks. Their values are matched to
// FormatInfo by position, so a new field has to go into each table at the same place.
const FormatInfo& InfoOf(AdmobAdsSdk::Format format) {
    static const FormatInfo kAppOpen{nullptr,
                                     "app open ad failed to load an ad with error : ",
                                     "App open ad loaded with response : ",
                                     "openAppElapsedTime",
                                     "App open ad full screen content closed.",
                                     "App open ad failed to open full screen content with error : ",
                                     GAAdType::AppOpen,
                                     AdFormat::AppOpen,
                                     "OpenApp"};
    static const FormatInfo kBanner{"Loading banner ad.",
                                    "",
                                    "",
                                    "",
                                    "Banner view full screen content closed.",
                                    "",
                                    GAAdType::Banner,
                                    AdFormat::Banner,
                                    "Banner"};
    static const FormatInfo kRewarded{"Loading the rewarded ad.",
                                      "Rewarded ad failed to load an ad with error : ",
                                      "Rewarded ad loaded with response : ",
                                      "RewardedElapsedTime",
                                      "Rewarded ad full screen content closed.",
                                      "Rewarded ad failed to open full screen content with error : ",
                                      GAAdType::RewardedVideo,
                                      AdFormat::Rewarded,
                                      nullptr};
    static const FormatInfo kInterstitial{"Loading the interstitial ad.",
                                          "interstitial ad failed to load an ad with error : ",
                                          "Interstitial ad loaded with response : ",
                                          "InterstitialElapsedTime",
                                          "Interstitial ad full screen content closed.",
                                          "Interstitial ad failed to open full screen content with error : ",
                                          GAAdType::Interstitial,
                                          AdFormat::Interstitial,
                                          "Interstitial"};
    switch (format) {
        case AdmobAdsSdk::Format::AppOpen:
            return kAppOpen;
        case AdmobAdsSdk::Format::Banner:
            return kBanner;
        case AdmobAdsSdk::Format::Rewarded:
            return kRewarded;
        // Leaves the switch for the return below, which also gives a value outside the enumeration
        // a valid table.
        case AdmobAdsSdk::Format::Interstitial:
            break;
    }
    return kInterstitial;
}

// Any thread: the placement of an event of `format` now.
std::string PlacementOf(AdmobAdsSdk::Format format) {
    // Null is tested before the string is built, as a std::string must not be made from a null
    // pointer. Rewarded is the one format with null here, so its placement is looked up at the
    // time of the call and can differ between two events of the same ad.
    const char* fixed = InfoOf(format).placement;
    return fixed != nullptr ? std::string(fixed) : AdsLogic::GetRewardType();
}

// Puts the class and operation in front of the message: "load" becomes "AdmobAdsSdk: load failed:
// ". The location is a default argument so that it is taken at the caller and not inside this
// wrapper.
template <class F>
void Guard(const char* operation, F&& fn, engine::SourceLocation where = engine::SourceLocation::current()) {
    engine::Guard(std::string("AdmobAdsSdk: ") + operation + " failed: ", std::forward<F>(fn), where);
}

// Any thread: the GameAnalytics ad event of `format`.
void AdEvent(GAAdAction action, AdmobAdsSdk::Format format, const std::string& placement) {
    Guard("ad event", [&] {
        GameAnalytics::NewAdEvent(action, InfoOf(format).adType, AdmobAdsSdk::AdmobSdkName, placement);
    });
}

// Any thread: the partner tracker's revenue report of a paid event.
void ReportRevenue(AdmobAdsSdk::Format format, const std::string& placement, const admob::AdValue& value) {
    Guard("revenue report", [&] {
        VexaGameAnalyticsManager::Published()->ReportAdmobRevenue(InfoOf(format).vexaFormat, placement,
                                                                  value);
    });
}

double RealNow() {
    return static_cast<double>(engine::Time::realtimeSinceStartup());
}

}  // namespace

// A null argument is replaced by default settings, so _adsInfo is never null and the load methods
// use it without a test.
AdmobAdsSdk::AdmobAdsSdk(std::shared_ptr<AdsInfoSetting> adsInfo)
    : _adsInfo(adsInfo ? std::move(adsInfo) : std::make_shared<AdsInfoSetting>()) {}

AdmobAdsSdk::~AdmobAdsSdk() {
    // 0 means that no subscription was made, which is the case when initialisation never
    // completed.
    if (appStateSubscription_ != 0)
        admob::AppStateEventNotifier::AppStateChanged().Remove(appStateSubscription_);
    Guard("release", [&] {
        if (_bannerView) _bannerView->Destroy();
        if (_rewardedAd) _rewardedAd->Destroy();
        if (_interstitialAd) _interstitialAd->Destroy();
        if (_appOpenAd) _appOpenAd->Destroy();
    });
}

// Runs `work` later through ThreadedCallback. The token is tested when the work runs, not when it
// is queued, so work still waiting when the backend is destroyed is dropped. The lambda is mutable
// so that `work` may change its own captures.
template <class F>
void AdmobAdsSdk::Post(const Weak& life, F work) {
    // The backend is destroyed on the main thread only, where the posted work also runs: the check holds.
    ThreadedCallback::AddCallback([life, work = std::move(work)]() mutable {
        if (!life.expired()) work();
    });
}

int AdmobAdsSdk::BackoffDelay(int reloadTimes) {
    // The clamp keeps the shift between 0 and 6, so the result stays within 1 to 64 however large
    // the counter grows: 1 gives 2, 3 gives 8, 9 gives 64.
    return 1 << std::clamp(reloadTimes, 0, 6);
}

// ---- initialisation

void AdmobAdsSdk::OnInit() {
    // Set before the request, because the completion handler subtracts it.
    initWatch = RealNow();
    Guard("Initialize", [&] {
        // The token is taken here, on the calling thread. The callback itself only copies `this`
        // and calls the static Post, so it does not read the backend. The elapsed time is worked
        // out in the posted work and therefore includes the wait for the main thread.
        admob::MobileAds::Initialize([this, life = life()](const admob::InitializationStatus&) {
            Post(life, [this] { OnInitComplete(RealNow() - initWatch); });
        });
    });
}

void AdmobAdsSdk::OnInitComplete(double elapsedSeconds) {
    FirebaseAnalyticsService::LogEvent("AdmobInitElapsedTime",
                                       {FirebaseAnalyticsService::Parameter("value", elapsedSeconds)});
    Log::Info("MobileAds Init Succeed");
    // Keeps a second completion from adding a second handler, which would try the app-open show
    // twice for each return to the foreground.
    if (appStateSubscription_ == 0) {
        appStateSubscription_ =
            admob::AppStateEventNotifier::AppStateChanged().Add([this, life = life()](admob::AppState state) {
                Post(life, [this, state] { OnAppStateChanged(state); });
            });
    }
    Load(Format::AppOpen);
    Load(Format::Banner);
    Load(Format::Rewarded);
    Load(Format::Interstitial);
}

void AdmobAdsSdk::OnAppStateChanged(admob::AppState state) {
    if (state == admob::AppState::Foreground) ShowAppOpenAd();
}

// ---- loading

void AdmobAdsSdk::Load(Format format) {
    // Ties each full-screen format to its slot and ad unit. Those unit ids are read again at each
    // load, while the banner's is read only when its view is created.
    switch (format) {
        case Format::AppOpen:
            LoadFullScreen(format, _appOpenAd, _adsInfo->appOpenId);
            break;
        case Format::Banner:
            LoadBanner();
            break;
        case Format::Rewarded:
            LoadFullScreen(format, _rewardedAd, _adsInfo->rewardId);
            break;
        case Format::Interstitial:
            LoadFullScreen(format, _interstitialAd, _adsInfo->interstitialId);
            break;
    }
}

void AdmobAdsSdk::ReloadWithBackoff(Format format) {
    // Counted before the delay is computed, so the first reload waits 2 seconds, not 1. As the
    // formats share the counter, an interstitial closed next waits 4. The test stops at INT_MAX
    // because signed overflow is undefined.
    if (_reloadTimes < INT_MAX) ++_reloadTimes;
    AdsLogic::AddAdLoader(BackoffDelay(_reloadTimes), [this, format, life = life()] {
        // The backend may be gone when the delay ends, so the token is tested before any member is
        // used.
        if (!life.expired()) Load(format);
    });
}

void AdmobAdsSdk::LoadBanner() {
    if (!_bannerView) CreateBannerView();
    // Still null when creation did not reach the assignment at its end; there is then nothing to
    // load. An existing view is used again, so its handlers are attached once and not at each
    // reload.
    if (!_bannerView) return;
    Log::Info(InfoOf(Format::Banner).loadLine);
    Guard("banner load", [&] {
        _bannerView->LoadAd(admob::AdRequest{});
        // Stays hidden until the next ShowBanner().
        _bannerView->Hide();
    });
}

void AdmobAdsSdk::CreateBannerView() {
    Log::Info("Creating banner view");
    if (_bannerView) {
        Log::Info("Destroying banner view.");
        Guard("banner destroy", [&] { _bannerView->Destroy(); });
        _bannerView.reset();
    }
    Guard("banner create", [&] {
        auto view = admob::BannerView::Create(_adsInfo->bannerId, admob::AdSize::IABBanner(),
                                              admob::AdPosition::Bottom);
        GameAnalytics::SubscribeAdMobImpressions(_adsInfo->bannerId, view);
        // Unlike the full-screen formats, a failed banner load is retried with the back-off. The
        // failure is also reported as a failed show.
        view->OnBannerAdLoadFailed += [this, life = life()](const admob::LoadAdError&) {
            Post(life, [this] {
                AdEvent(GAAdAction::FailedShow, Format::Banner, "Banner");
                ReloadWithBackoff(Format::Banner);
            });
        };
        // This handler and the next two capture nothing, so they need neither the token nor the
        // main thread.
        view->OnAdPaid += [](const admob::AdValue& value) {
            ReportRevenue(Format::Banner, "Banner", value);
            Log::Info("Banner view paid " + std::to_string(value.Value) + " " + value.CurrencyCode + ".");
        };
        view->OnAdClicked += [] { AdEvent(GAAdAction::Clicked, Format::Banner, "Banner"); };
        view->OnAdFullScreenContentOpened += [] { AdEvent(GAAdAction::Show, Format::Banner, "Banner"); };
        // Schedules the reload, then lets ShowBanner ask the banner rule again, which may show the
        // view or hide it.
        view->OnAdFullScreenContentClosed += [this, life = life()] {
            Post(life, [this] {
                Log::Info(InfoOf(Format::Banner).closedLine);
                ReloadWithBackoff(Format::Banner);
                ShowBanner();
            });
        };
        // Assigned last, so the member never holds a view whose handlers are only partly attached.
        _bannerView = std::move(view);
    });
}

// Replaces the ad in `held`. The old one is destroyed before the request goes out, so the slot
// stays empty until a load succeeds, and the format cannot be shown meanwhile.
template <class Ad>
void AdmobAdsSdk::LoadFullScreen(Format format, std::shared_ptr<Ad>& held, const std::string& unitId) {
    if (held) {
        Guard("destroy", [&] { held->Destroy(); });
        held.reset();
    }
    const FormatInfo& info = InfoOf(format);
    if (info.loadLine != nullptr) Log::Info(info.loadLine);
    double startedAt = RealNow();
    Guard("load", [&] {
        // `held` refers to a member of the backend, so it may be used only in the posted work,
        // after the token test. The unit id is captured as a copy, because the parameter refers to
        // a string in the settings.
        Ad::Load(unitId, admob::AdRequest{},
                 [this, life = life(), format, &held, unitId, startedAt](
                     std::shared_ptr<Ad> ad, std::optional<admob::LoadAdError> error) {
                     // Ad and error are moved into the posted work, which keeps them alive until
                     // the main thread runs it.
                     Post(life, [this, format, &held, unitId, startedAt, ad = std::move(ad),
                                 error = std::move(error)] {
                         OnFullScreenLoaded(format, held, unitId, ad, error, startedAt);
                     });
                 });
    });
}

template <class Ad>
void AdmobAdsSdk::OnFullScreenLoaded(Format format, std::shared_ptr<Ad>& held, const std::string& unitId,
                                     std::shared_ptr<Ad> ad, const std::optional<admob::LoadAdError>& error,
                                     double startedAt) {
    const FormatInfo& info = InfoOf(format);
    if (error || !ad) {
        // Not retried: the format stays unloaded for the rest of the run.
        Log::Error(info.loadErrorLine + (error ? error->ToString() : std::string("no ad")));
        return;
    }
    Log::Info(info.loadedLine + ad->GetResponseInfo().ToString());
    // Has to come before the app-open show below, which reads the slot and not the local pointer.
    held = ad;
    AttachHandlers(format, ad);
    Guard("impressions", [&] { GameAnalytics::SubscribeAdMobImpressions(unitId, ad); });
    // The flag is cleared even if the pacing rule refuses the show, so only the first successful
    // load tries it. Later app-open ads wait for a return to the foreground.
    if (format == Format::AppOpen && _isFirstOpenAdd) {
        ShowAppOpenAd();
        _isFirstOpenAdd = false;
    }
    // Sent after the possible app-open show, so the time covers the request, the wait for the main
    // thread and the steps above.
    FirebaseAnalyticsService::LogEvent(
        "AdmobAdsInitElapsedTime",
        {FirebaseAnalyticsService::Parameter(info.timingName, RealNow() - startedAt)});
}

// Called once for each loaded ad. The reporting handlers capture only the format and look up the
// placement when the event arrives, so a rewarded event carries the reward type of that moment.
template <class Ad>
void AdmobAdsSdk::AttachHandlers(Format format, const std::shared_ptr<Ad>& ad) {
    ad->OnAdPaid +=
        [format](const admob::AdValue& value) { ReportRevenue(format, PlacementOf(format), value); };
    ad->OnAdClicked += [format] { AdEvent(GAAdAction::Clicked, format, PlacementOf(format)); };
    ad->OnAdFullScreenContentOpened += [format] { AdEvent(GAAdAction::Show, format, PlacementOf(format)); };
    ad->OnAdFullScreenContentClosed += [this, life = life(), format] {
        // Posted because the reload destroys the held ad, which should not happen inside that ad's
        // own event.
        Post(life, [this, format] {
            Log::Info(InfoOf(format).closedLine);
            if (format == Format::AppOpen)
                Load(Format::AppOpen);  // at once: no delay, counter unchanged
            else
                ReloadWithBackoff(format);
        });
    };
    ad->OnAdFullScreenContentFailed += [this, life = life(), format](const admob::AdError& error) {
        // The placement as it is when the SDK reports the failure.
        Post(life, [this, format, placement = PlacementOf(format), text = error.ToString()] {
            AdEvent(GAAdAction::FailedShow, format, placement);
            Log::Error(InfoOf(format).openFailedLine + text);
            ReloadWithBackoff(format);
        });
    };
}

// ---- showing

void AdmobAdsSdk::ShowBanner() {
    // The button event follows the rule alone: it is raised even when there is no banner view yet.
    if (AdsLogic::BannerCheck()) {
        UIAds::ActiveBtn.Invoke();
        if (_bannerView) Guard("banner show", [&] { _bannerView->Show(); });
    } else {
        UIAds::NonActiveBtn.Invoke();
        if (_bannerView) Guard("banner hide", [&] { _bannerView->Hide(); });
    }
}

void AdmobAdsSdk::ShowReward() {
    if (!RewardAdsReady()) return;
    Guard("rewarded show", [&] {
        // The reward is granted only from this callback, not when the ad closes. Resetting the
        // counter makes the next back-off reload of any format wait 2 seconds again.
        _rewardedAd->Show([this, life = life()](const admob::Reward&) {
            Post(life, [this] {
                AdsLogic::SendReward();
                _reloadTimes = 0;
            });
        });
    });
}

void AdmobAdsSdk::ShowInterstitial() {
    // The pacing rule is asked before readiness, so a refused show leaves no "not ready" error in
    // the log.
    if (!AdsLogic::InterstitialCheck()) return;
    if (_interstitialAd && _interstitialAd->CanShowAd()) {
        Log::Info("Showing interstitial ad.");
        Guard("interstitial show", [&] { _interstitialAd->Show(); });
    } else {
        Log::Error("Interstitial ad is not ready yet.");
    }
}

bool AdmobAdsSdk::RewardAdsReady() {
    return _rewardedAd && _rewardedAd->CanShowAd();
}

bool AdmobAdsSdk::IsAppOpenAdAvailable() const {
    return _appOpenAd && _appOpenAd->CanShowAd();
}

void AdmobAdsSdk::ShowAppOpenAd() {
    // Availability is tested first, so the pacing rule is asked only when an ad could be shown.
    if (IsAppOpenAdAvailable() && AdsLogic::AppOpenCheck())
        Guard("app open show", [&] { _appOpenAd->Show(); });
}

}  // namespace SDPackage

/*
 * Drives the ad backend through the Java bridge and reports what the bridge calls back. Set-up has
 * two stages: OnInit starts the SDK and prepares interstitial and rewarded ads, then
 * OnInitComplete, posted to the main thread once the SDK reports back, prepares app-open and
 * banner ads. A null Java object means that a format has not been set up, and the Show methods
 * test for it before calling the bridge. MakeAdCallback builds the proxies, which share only a
 * stopwatch with the backend. A failing Java call is logged, not thrown to the game.
 */
#include "sdk/Ads/OverseasAdsSdk.h"

#include <atomic>
#include <chrono>
#include <exception>

#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "sdk/Ads/AdsLogic.h"
#include "sdk/Ads/OverSeaAdsCallBack.h"
#include "sdk/Ads/OverSeaAdsSdkInitCallBack.h"
#include "sdk/DataTrack/VexaGameAnalyticsManager.h"
#include "sdk/Firebase/FirebaseAnalyticsService.h"

using engine::Log;
using platform::AndroidJavaClass;
using platform::AndroidJavaObject;
using VexaVesk::Analytics::AdFormat;
using VexaVesk::Analytics::AdSDK;
using VexaVesk::Analytics::Currency;
using VexaVesk::Analytics::VexaGameAnalyticsManager;

namespace SDPackage {

// Real elapsed time from Start to the first Stop; later stops read the same time again. Any thread.
class OverseasAdsSdk::Stopwatch {
public:
    void Start() {
        // running_ is released last, so a thread that sees it true also sees this start time and
        // the cleared elapsed_. Starting again discards the earlier measurement.
        start_.store(Now(), std::memory_order_relaxed);
        elapsed_.store(-1, std::memory_order_relaxed);
        running_.store(true, std::memory_order_release);
    }
    bool IsRunning() const { return running_.load(std::memory_order_acquire); }
    // Seconds from Start to the first Stop; 0 when never started.
    double Stop() {
        if (running_.load(std::memory_order_acquire)) {
            int64_t expected = -1;
            // Only the first Stop finds -1 here and stores its time; a racing or later one leaves
            // the stored value alone. Started at 2,000,000,000 ns and stopped at 3,500,000,000 ns,
            // the watch keeps 1,500,000,000, and later stops return 1.5 until the next Start.
            elapsed_.compare_exchange_strong(expected, Now() - start_.load(std::memory_order_relaxed));
            // Cleared after elapsed_ is stored, so a thread that finds the watch stopped reads the
            // finished time.
            running_.store(false, std::memory_order_release);
        }
        int64_t ns = elapsed_.load();
        return ns < 0 ? 0.0 : static_cast<double>(ns) / 1e9;
    }

private:
    // A steady clock does not go back when the device's time is changed, so a difference cannot
    // turn negative and be mistaken for the -1 marker.
    static int64_t Now() {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    std::atomic<int64_t> start_{0};
    std::atomic<int64_t> elapsed_{-1};
    std::atomic<bool> running_{false};
};

namespace {

struct FormatInfo {
    const char* timingName;  // parameter of "overseaAdsInitElapsedTime"
    AdFormat vexaFormat;
    const char* placement;  // rewarded: followed by the pending reward type's name
    const char* trackedLine;
    const char* trackFailedLine;  // followed by why
};

// The entries are function statics and live until the program ends, so a proxy can hold a
// reference to one for as long as the bridge keeps the proxy.
const FormatInfo& InfoOf(OverseasAdsSdk::Format format) {
    static const FormatInfo kAppOpen{"appOpenSwElapsedTime", AdFormat::AppOpen, "Overseas_AppOpen",
                                     "[VEXA Analytics] AppOpen广告展示追踪成功",
                                     "[VEXA Analytics] AppOpen广告展示追踪失败: "};
    static const FormatInfo kInterstitial{"InterstitialElapsedTime", AdFormat::Interstitial,
                                          "Overseas_Interstitial", "[VEXA Analytics] 插屏广告展示追踪成功",
                                          "[VEXA Analytics] 插屏广告展示追踪失败: "};
    static const FormatInfo kRewarded{"rewardElapsedTime", AdFormat::Rewarded, "Overseas_Rewarded_",
                                      "[VEXA Analytics] 激励视频广告展示追踪成功 - ",
                                      "[VEXA Analytics] 激励视频广告展示追踪失败: "};
    static const FormatInfo kBanner{"bannerSwElapsedTime", AdFormat::Banner, "Overseas_Banner",
                                    "[VEXA Analytics] Banner广告展示追踪成功",
                                    "[VEXA Analytics] Banner广告展示追踪失败: "};
    switch (format) {
        case OverseasAdsSdk::Format::AppOpen:
            return kAppOpen;
        case OverseasAdsSdk::Format::Interstitial:
            return kInterstitial;
        case OverseasAdsSdk::Format::Rewarded:
            return kRewarded;
        // Banner leaves the switch to share the final return, which also covers a value outside
        // the enum. With no default case, a compiler that checks enum switches can point out a
        // newly added format.
        case OverseasAdsSdk::Format::Banner:
            break;
    }
    return kBanner;
}

// Runs `fn`; a throw is logged as `errorLine` + the exception's text.
template <class F>
void Guard(const char* errorLine, F&& fn, engine::SourceLocation where = engine::SourceLocation::current()) {
    // `where` is a default argument of this wrapper and is passed on, so the location handed over
    // is that of the wrapper's caller and not this line.
    engine::Guard(errorLine, std::forward<F>(fn), where);
}

// Returns a reference to one of its arguments, so both must outlive the use of the result. The
// callers here pass members of the settings and copy the result into the string they return.
const std::string& FirstNonEmpty(const std::string& a, const std::string& b) {
    return a.empty() ? b : a;
}

// Any thread: the exposure report of one format (placement already complete) and its log line.
void ReportExposure(const FormatInfo& info, const std::string& placement, const std::string& successLine) {
    // Empty means success. The tracker's returned text and the text of an exception both land
    // here, so one test picks the log line, and a standard exception does not escape into the Java
    // callback that led here.
    std::string failure;
    try {
        failure = VexaGameAnalyticsManager::Published()->TryTrackAdExposeRevenue(AdSDK::VEXA, info.vexaFormat,
                                                                                 placement, 0, Currency::USD);
    } catch (const std::exception& e) {
        failure = e.what();
    }
    if (failure.empty()) {
        Log::Info(successLine);
    } else {
        Log::Error(info.trackFailedLine + failure);
    }
}

}  // namespace

// A null setting is replaced by a default one, so the unit id methods can read _adsInfo without a
// test. A given setting is shared, not copied: ids are read from it at each use.
OverseasAdsSdk::OverseasAdsSdk(std::shared_ptr<AdsInfoSetting> adsInfo)
    : _adsInfo(adsInfo ? std::move(adsInfo) : std::make_shared<AdsInfoSetting>()),
      initWatch_(std::make_shared<Stopwatch>()),
      appOpenWatch_(std::make_shared<Stopwatch>()),
      interstitialWatch_(std::make_shared<Stopwatch>()),
      rewardedWatch_(std::make_shared<Stopwatch>()),
      bannerWatch_(std::make_shared<Stopwatch>()) {}

// The bridge keeps its proxies; they hold only the stopwatches, and the posted work checks `life_`.
OverseasAdsSdk::~OverseasAdsSdk() = default;

std::string OverseasAdsSdk::InterstitialUnitId() const {
    return FirstNonEmpty(_adsInfo->overseasInterstitialId, _adsInfo->interstitialId);
}
std::string OverseasAdsSdk::RewardUnitId() const {
    return FirstNonEmpty(_adsInfo->overseasRewardId, _adsInfo->rewardId);
}
std::string OverseasAdsSdk::BannerUnitId() const {
    return FirstNonEmpty(_adsInfo->overseasBannerId, _adsInfo->bannerId);
}
// With no overseas id and no appOpenId, a maxAppOpenId of "m1" gives "m1"; if all three are empty
// the result is empty too.
std::string OverseasAdsSdk::AppOpenUnitId() const {
    return FirstNonEmpty(_adsInfo->overseasAppOpenId,
                         FirstNonEmpty(_adsInfo->appOpenId, _adsInfo->maxAppOpenId));
}

AndroidJavaObject OverseasAdsSdk::GetActivity() {
    try {
        AndroidJavaClass player(platform::kPlayerClass);
        return player.GetStatic<AndroidJavaObject>("currentActivity");
    } catch (const std::exception& e) {
        Log::Error("OverseasAdsSdk GetActivity error: " + std::string(e.what()));
    }
    return AndroidJavaObject();
}

// The watch is captured by value as a shared pointer, so a load event that arrives after the
// backend is destroyed still has a live stopwatch. Nothing here captures the backend itself, which
// is why the method can be static.
std::shared_ptr<OverSeaAdsCallBack> OverseasAdsSdk::MakeAdCallback(Format format,
                                                                   std::shared_ptr<Stopwatch> watch) {
    auto callback = std::make_shared<OverSeaAdsCallBack>();
    const FormatInfo& info = InfoOf(format);
    callback->AdLoadCallBack = [watch, &info] {
        // Logged at each load, but the watch keeps its first time: if the first load took 1.5 s, a
        // later load reports 1.5 again.
        FirebaseAnalyticsService::LogEvent("overseaAdsInitElapsedTime", {FirebaseAnalyticsService::Parameter(
                                                                            info.timingName, watch->Stop())});
    };
    if (format == Format::Rewarded) {
        callback->adExposeCallBack = [&info] {
            // The bridge has no reward event: the exposure is the reward, handed to the game on the main
            // thread.
            std::string type = AdsLogic::GetRewardType();
            // The reward type was read before this is posted, so the report below names the type
            // as it stood at the exposure, whatever the main thread does meanwhile.
            ThreadedCallback::AddCallback([] { AdsLogic::SendReward(); });
            // With a pending type named "Coins" the placement becomes "Overseas_Rewarded_Coins",
            // and the success line ends in the same name.
            ReportExposure(info, info.placement + type, info.trackedLine + type);
        };
    } else {
        callback->adExposeCallBack = [&info] { ReportExposure(info, info.placement, info.trackedLine); };
    }
    return callback;
}

void OverseasAdsSdk::OnInit() {
    Log::Info("OverseasAdsSdk.OnInit()");
    // One guard spans the whole set-up: a throw skips the steps after it. If the interstitial Init
    // fails, for instance, the rewarded proxy is not set and no rewarded ad is requested.
    Guard("OverseasAdsSdk OnInit error: ", [&] {
        const std::string package = PackageName;
        const std::string ads = AdsPackageName;
        // The class constants begin with a dot, so joining one to a package gives a full Java
        // class name. The manager sits in the bridge's package itself, the formats in its Ads
        // subpackage.
        _adManagerClass.emplace(package + AdsManagerClass);
        _interstitialClass.emplace(ads + InterstitialClass);
        _rewardedClass.emplace(ads + RewardedClass);
        _bannerClass.emplace(ads + BannerClass);
        _appOpenClass.emplace(ads + AppOpenClass);

        _activity = GetActivity();
        // Returning here leaves the format objects null, so later Show calls do nothing and
        // RewardAdsReady answers false.
        if (!_activity) {
            Log::Error("OverseasAdsSdk.OnInit(): host activity not found; no overseas ads this run");
            return;
        }

        auto initCallBack = std::make_shared<OverSeaAdsSdkInitCallBack>();
        initCallBack->initComplete = [this, life = std::weak_ptr<Life>(life_)] {
            // Java thread: the whole handler runs on the main thread, while the backend lives.
            ThreadedCallback::AddCallback([this, life] {
                // The backend is used and destroyed on the main thread, where this runs, so it
                // cannot disappear between the test and the call. `this` must not be touched
                // before the test.
                if (!life.expired()) OnInitComplete();
            });
        };
        // The callback goes in before initialisation starts, so a quick completion cannot be
        // missed.
        _adManagerClass->CallStatic("SetCallback", initCallBack);
        _adManagerClass->CallStatic("InitSdkByActivity", _activity, _adsInfo->overseasAppId,
                                    _adsInfo->overseasSystemId, _adsInfo->overseasChannelId);
        initWatch_->Start();

        _interstitialObject = _interstitialClass->CallStatic<AndroidJavaObject>("getInstance");
        _rewardedObject = _rewardedClass->CallStatic<AndroidJavaObject>("getInstance");
        _appOpenObject = _appOpenClass->CallStatic<AndroidJavaObject>("getInstance");

        // App-open: only its events now; it is set up once the SDK has initialised.
        appOpenWatch_->Start();
        // The request itself waits for OnInitComplete, so the app-open load time includes the
        // SDK's own initialisation.
        _appOpenObject.Call("SetCallback", MakeAdCallback(Format::AppOpen, appOpenWatch_));

        interstitialWatch_->Start();
        auto interstitialCallBack = MakeAdCallback(Format::Interstitial, interstitialWatch_);
        _interstitialObject.Call("Init", _activity);
        // Set before the request below, so the load event has a proxy to reach. Without a unit id
        // nothing is requested, though the object stays set.
        _interstitialObject.Call("SetCallback", interstitialCallBack);
        if (std::string unit = InterstitialUnitId(); !unit.empty())
            _interstitialObject.Call("reqInterstitialAd", unit);

        auto rewardCallBack = MakeAdCallback(Format::Rewarded, rewardedWatch_);
        rewardedWatch_->Start();
        _rewardedObject.Call("Init", _activity);
        _rewardedObject.Call("SetCallback", rewardCallBack);
        if (std::string unit = RewardUnitId(); !unit.empty()) _rewardedObject.Call("reqRewardAd", unit);
    });
}

void OverseasAdsSdk::OnInitComplete() {
    // Stop clears the running state, so a repeated completion event does not report the time
    // again, though the set-up below would run again.
    if (initWatch_->IsRunning()) {
        FirebaseAnalyticsService::LogEvent(
            "OverSeaInitElapsedTime", {FirebaseAnalyticsService::Parameter("value", initWatch_->Stop())});
    }
    Guard("OverseasAdsSdk initComplete error: ", [&] {
        _appOpenObject.Call("Init", _activity);
        _appOpenObject.Call("SetPosId", AppOpenUnitId());
        _appOpenObject.Call("reqAppOpenAd");
        _appOpenObject.Call("resumeReqAppOpenAd");
        // Reached only when the app-open calls above succeeded. After a throw it stays false,
        // ShowAppOpen does nothing, and the banner set-up below is skipped as well.
        _splashInited = true;

        bannerWatch_->Start();
        auto bannerCallBack = MakeAdCallback(Format::Banner, bannerWatch_);
        // The banner object is first made here, so ShowBanner has no effect until the SDK has
        // initialised.
        _bannerObject = _bannerClass->CallStatic<AndroidJavaObject>("getInstance");
        _bannerObject.Call("Init", _activity);
        _bannerObject.Call("SetCallback", bannerCallBack);
        if (std::string unit = BannerUnitId(); !unit.empty()) _bannerObject.Call("reqTemplateAd", unit);
    });
}

void OverseasAdsSdk::ShowAppOpen(bool forceShow) {
    // The tests run left to right: without forceShow, AppOpenCheck is not asked at all. The object
    // exists from OnInit on, so _splashInited is what holds a show back until the app-open set-up
    // is done.
    if (!forceShow || !AdsLogic::AppOpenCheck() || !_appOpenObject || !_splashInited) return;
    Guard("OverseasAdsSdk ShowAppOpen error: ", [&] { _appOpenObject.Call("resumeShowAppOpenAd"); });
}

void OverseasAdsSdk::ShowBanner() {
    if (!AdsLogic::BannerCheck() || !_bannerObject) return;
    std::string unit = BannerUnitId();
    if (unit.empty()) return;
    // Showing a banner means sending the same request as the set-up did, so a unit id is needed
    // here too.
    Guard("OverseasAdsSdk ShowBanner error: ", [&] { _bannerObject.Call("reqTemplateAd", unit); });
}

void OverseasAdsSdk::ShowReward() {
    // Unlike the other formats, a rewarded ad is not held back by an AdsLogic check here.
    if (!_rewardedObject) return;
    Guard("OverseasAdsSdk ShowReward error: ", [&] { _rewardedObject.Call("showRewardAd"); });
}

void OverseasAdsSdk::ShowInterstitial() {
    if (!AdsLogic::InterstitialCheck() || !_interstitialObject) return;
    Guard("OverseasAdsSdk ShowInterstitial error: ", [&] { _interstitialObject.Call("showInterstitialAd"); });
}

bool OverseasAdsSdk::RewardAdsReady() {
    if (!_rewardedObject) return false;
    // Stays false when the Java call throws, so a failure reads as "not ready".
    bool ready = false;
    Guard("OverseasAdsSdk RewardAdsReady error: ", [&] { ready = _rewardedObject.Call<bool>("isReady"); });
    return ready;
}

}  // namespace SDPackage

// The maker's bridge to the partner's overseas ad SDK: a manager that initialises the SDK and one singleton
// per ad format. Every event goes to the format's AdsCallback proxy from the worker thread. The bridge
// reloads an interstitial or rewarded ad after each show; a banner request loads and shows a banner.
#include <mutex>

#include "engine/core/Log.h"
#include "platform/AdStage.h"
#include "platform/Platform.h"
#include "platform/Scheduler.h"
#include "platform/java/JavaRuntime.h"

namespace platform::detail {
namespace {

constexpr const char* kPackage = "com.corvanta.admob.overseasadsbridge";
const std::string kManager = std::string(kPackage) + ".OverSeasAdsManager";
const std::string kInitCallback = std::string(kPackage) + ".Interface.SdkInitCallBack";
const std::string kAdsCallback = std::string(kPackage) + ".Interface.AdsCallback";
const std::string kChannelInfo = std::string(kPackage) + ".ChannelAppInfoData";

// Error codes the bridge reports through onAdError besides the configured no-fill code.
constexpr int kErrorNotInitialised = 1;
constexpr int kErrorNoUnitId = 2;
constexpr int kErrorNotReady = 4;
constexpr int kErrorBusy = 5;

class OverseasAd : public JavaInstance {
public:
    OverseasAd(std::string className, AdFormat format) : JavaInstance(std::move(className)), format(format) {}
    const AdFormat format;
    std::mutex mutex;
    bool inited = false;
    std::shared_ptr<AndroidJavaProxy> callback;
    std::string unitId;
    bool loading = false;
    bool loaded = false;
    bool showing = false;
    bool showOnLoad = false;  // app-open start-up ad
    bool resumeMode = false;  // app-open: keep one ready for returns to the app
    uint64_t bannerSource = 0;
};

struct BridgeState {
    std::mutex mutex;
    std::shared_ptr<AndroidJavaProxy> initCallback;
    bool initStarted = false;
    std::shared_ptr<OverseasAd> interstitial, rewarded, banner, appOpen;
};

std::string AdsClass(const char* suffix) {
    return std::string(kPackage) + ".Ads." + suffix;
}

void Emit(const std::shared_ptr<OverseasAd>& ad, std::string method, JavaArgs args = {}) {
    Scheduler::OnWorker([ad, method = std::move(method), args = std::move(args)] {
        std::shared_ptr<AndroidJavaProxy> callback;
        {
            std::lock_guard lock(ad->mutex);
            callback = ad->callback;
        }
        CallProxy(callback, method, args);
    });
}

AdKind KindOf(AdFormat format) {
    switch (format) {
        case AdFormat::Rewarded:
            return AdKind::Rewarded;
        case AdFormat::AppOpen:
            return AdKind::AppOpen;
        default:
            return AdKind::Interstitial;
    }
}

void StartLoad(const std::shared_ptr<OverseasAd>& ad, bool showWhenLoaded);

void ShowFullScreen(const std::shared_ptr<OverseasAd>& ad) {
    FullScreenAd screen;
    {
        std::lock_guard lock(ad->mutex);
        if (ad->showing || !ad->loaded) {
            Emit(ad, "onAdError", {kErrorNotReady, std::string("no ad is ready to show")});
            return;
        }
        ad->loaded = false;
        ad->showing = true;
        screen.kind = KindOf(ad->format);
        screen.sdk = "overseas";
        screen.adUnitId = ad->unitId;
        screen.rewardCountdownSeconds =
            Platform::ReadConfig([](const PlatformConfig& c) { return c.rewardCountdownSeconds; });
    }
    FullScreenCallbacks callbacks;
    callbacks.onClicked = [ad] { Emit(ad, "onAdClick"); };
    callbacks.onClosed = [ad] {
        bool reload;
        {
            std::lock_guard lock(ad->mutex);
            ad->showing = false;
            reload = ad->format != AdFormat::AppOpen || ad->resumeMode;
        }
        Emit(ad, "onAdDismissed");
        Emit(ad, "onAdClose");
        if (reload) StartLoad(ad, false);
    };
    // The partner SDK counts the exposure when the ad is on screen; a rewarded exposure is its reward.
    bool began = AdStage::BeginFullScreen(screen, std::move(callbacks), [ad] { Emit(ad, "onAdExpose"); });
    if (!began) {
        {
            std::lock_guard lock(ad->mutex);
            ad->showing = false;
            ad->loaded = true;
        }
        Emit(ad, "onAdError", {kErrorBusy, std::string("another full-screen ad is showing")});
    }
}

void ShowBanner(const std::shared_ptr<OverseasAd>& ad) {
    uint64_t source;
    {
        std::lock_guard lock(ad->mutex);
        if (ad->bannerSource == 0) ad->bannerSource = AdStage::NewBannerSource();
        source = ad->bannerSource;
    }
    AdStage::SetBannerVisible(source, true, [ad] { Emit(ad, "onAdClick"); });
    Emit(ad, "onAdExpose");
}

void LoadDone(const std::shared_ptr<OverseasAd>& ad, const AdFormatConfig& fill) {
    bool show;
    {
        std::lock_guard lock(ad->mutex);
        ad->loading = false;
        if (!fill.fill) {
            Emit(ad, "onAdError", {fill.errorCode, fill.errorMessage});
            return;
        }
        ad->loaded = true;
        show = ad->showOnLoad || ad->format == AdFormat::Banner;
        ad->showOnLoad = false;
    }
    Emit(ad, "onAdLoaded");
    if (!show) return;
    if (ad->format == AdFormat::Banner) {
        ShowBanner(ad);
    } else {
        ShowFullScreen(ad);
    }
}

void StartLoad(const std::shared_ptr<OverseasAd>& ad, bool showWhenLoaded) {
    bool load;
    {
        std::lock_guard lock(ad->mutex);
        if (!ad->inited) {
            Emit(ad, "onAdError",
                 {kErrorNotInitialised, std::string("the ad is not initialised: call Init(activity) first")});
            return;
        }
        if (ad->unitId.empty()) {
            Emit(ad, "onAdError", {kErrorNoUnitId, std::string("the ad unit id is empty")});
            return;
        }
        if (ad->loading) {
            ad->showOnLoad = ad->showOnLoad || showWhenLoaded;
            return;
        }
        load = !ad->loaded || ad->format == AdFormat::Banner;
        if (!load && !showWhenLoaded) return;  // one is ready already
        if (load) {
            ad->loading = true;
            ad->showOnLoad = showWhenLoaded;
        }
    }
    if (!load) {
        ShowFullScreen(ad);
        return;
    }
    AdFormatConfig fill = FormatConfig(ad->format);
    Scheduler::After(fill.loadDelay, [ad, fill] { LoadDone(ad, fill); });
}

void RequireActivity(const JavaArgs& args, const std::string& what) {
    if (args.at(0).IsNull()) ThrowNullPointer(what + ": the activity is null");
}

// The methods every format's singleton has.
JavaClassBuilder AdClass(const std::string& name, std::shared_ptr<OverseasAd>& (*pick)(BridgeState&),
                         AdFormat format, const std::shared_ptr<BridgeState>& state) {
    std::weak_ptr<BridgeState> weak = state;
    std::string descriptor = "()L" + name + ";";
    for (auto& c : descriptor) {
        if (c == '.') c = '/';
    }
    JavaClassBuilder b(name);
    b.Static("getInstance", descriptor,
             [weak, pick, name, format](const JavaArgs&) {
                 auto s = weak.lock();
                 if (!s) return JavaValue();
                 std::lock_guard lock(s->mutex);
                 auto& slot = pick(*s);
                 if (!slot) slot = std::make_shared<OverseasAd>(name, format);
                 return JavaValue::FromInstance(slot);
             })
        .Method("Init", "(Landroid/app/Activity;)V",
                [name](JavaInstance& self, const JavaArgs& args) {
                    RequireActivity(args, name + ".Init");
                    auto& ad = Self<OverseasAd>(self);
                    std::lock_guard lock(ad.mutex);
                    ad.inited = true;
                    return JavaValue();
                })
        .Method("SetCallback", "(Lcom/corvanta/admob/overseasadsbridge/Interface/AdsCallback;)V",
                [](JavaInstance& self, const JavaArgs& args) {
                    auto& ad = Self<OverseasAd>(self);
                    std::lock_guard lock(ad.mutex);
                    ad.callback = args[0].AsProxy();
                    return JavaValue();
                });
    return b;
}

std::shared_ptr<OverseasAd> Shared(JavaInstance& self) {
    Self<OverseasAd>(self);
    return std::static_pointer_cast<OverseasAd>(self.shared_from_this());
}

JavaValue Request(JavaInstance& self, const JavaArgs& args, bool showWhenLoaded) {
    auto ad = Shared(self);
    {
        std::lock_guard lock(ad->mutex);
        ad->unitId = args.empty() ? ad->unitId : args[0].AsNullableString().value_or("");
    }
    StartLoad(ad, showWhenLoaded);
    return JavaValue();
}

}  // namespace

void RegisterOverseasAdsBridge() {
    auto state = std::make_shared<BridgeState>();
    std::weak_ptr<BridgeState> weak = state;
    // The manager's class holds the state strongly, the others weakly: it lives as long as the classes.

    AddClass(JavaClassBuilder(kInitCallback)
                 .Interface()
                 .Abstract("onStrategyInitComplete", "()V")
                 .Abstract("onMixAdInitComplete", "()V")
                 .Abstract("onChannelInitComplete", "(ILjava/lang/Object;)V")
                 .Abstract("onInitComplete", "()V")
                 .Build());
    AddClass(JavaClassBuilder(kAdsCallback)
                 .Interface()
                 .Abstract("onAdLoaded", "()V")
                 .Abstract("onAdExpose", "()V")
                 .Abstract("onAdClick", "()V")
                 .Abstract("onAdDismissed", "()V")
                 .Abstract("onAdError", "(ILjava/lang/String;)V")
                 .Abstract("onAdClose", "()V")
                 .Build());
    AddClass(JavaClassBuilder(kChannelInfo).Build());

    AddClass(JavaClassBuilder(kManager)
                 .Static("SetCallback", "(Lcom/corvanta/admob/overseasadsbridge/Interface/SdkInitCallBack;)V",
                         [state](const JavaArgs& args) {
                             std::lock_guard lock(state->mutex);
                             state->initCallback = args[0].AsProxy();
                             return JavaValue();
                         })
                 .Static("InitSdkByActivity",
                         "(Landroid/app/Activity;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
                         [weak](const JavaArgs& args) {
                             RequireActivity(args, kManager + ".InitSdkByActivity");
                             auto s = weak.lock();
                             if (!s) return JavaValue();
                             {
                                 std::lock_guard lock(s->mutex);
                                 if (s->initStarted)
                                     return JavaValue();  // the SDK initialises once per process
                                 s->initStarted = true;
                             }
                             auto cfg =
                                 Platform::ReadConfig([](const PlatformConfig& c) { return c.overseas; });
                             if (!cfg.initCompletes) return JavaValue();
                             Scheduler::After(cfg.initDelay, [weak] {
                                 Scheduler::OnWorker([weak] {
                                     auto s = weak.lock();
                                     if (!s) return;
                                     std::shared_ptr<AndroidJavaProxy> callback;
                                     {
                                         std::lock_guard lock(s->mutex);
                                         callback = s->initCallback;
                                     }
                                     CallProxy(callback, "onStrategyInitComplete");
                                     CallProxy(callback, "onMixAdInitComplete");
                                     CallProxy(callback, "onChannelInitComplete",
                                               {0, JavaValue::FromInstance(
                                                       std::make_shared<JavaInstance>(kChannelInfo))});
                                     CallProxy(callback, "onInitComplete");
                                 });
                             });
                             return JavaValue();
                         })
                 .Static("OpenDebugPlane", "(Landroid/app/Activity;)V",
                         [](const JavaArgs& args) {
                             RequireActivity(args, kManager + ".OpenDebugPlane");
                             engine::Log::Info("overseas ads: the mediation debug panel has no desktop view");
                             return JavaValue();
                         })
                 .Build());

    AddClass(AdClass(
                 AdsClass("InterstitialAd"),
                 [](BridgeState& s) -> std::shared_ptr<OverseasAd>& { return s.interstitial; },
                 AdFormat::Interstitial, state)
                 .Method("reqInterstitialAd", "(Ljava/lang/String;)V",
                         [](JavaInstance& self, const JavaArgs& args) { return Request(self, args, false); })
                 .Method("showInterstitialAd", "()V",
                         [](JavaInstance& self, const JavaArgs&) {
                             ShowFullScreen(Shared(self));
                             return JavaValue();
                         })
                 .Build());
    AddClass(AdClass(
                 AdsClass("RewardedAd"),
                 [](BridgeState& s) -> std::shared_ptr<OverseasAd>& { return s.rewarded; },
                 AdFormat::Rewarded, state)
                 .Method("reqRewardAd", "(Ljava/lang/String;)V",
                         [](JavaInstance& self, const JavaArgs& args) { return Request(self, args, false); })
                 .Method("showRewardAd", "()V",
                         [](JavaInstance& self, const JavaArgs&) {
                             ShowFullScreen(Shared(self));
                             return JavaValue();
                         })
                 .Method("isReady", "()Z",
                         [](JavaInstance& self, const JavaArgs&) {
                             auto& ad = Self<OverseasAd>(self);
                             std::lock_guard lock(ad.mutex);
                             return JavaValue(ad.loaded && !ad.showing);
                         })
                 .Build());
    AddClass(AdClass(
                 AdsClass("TemplateAds"),
                 [](BridgeState& s) -> std::shared_ptr<OverseasAd>& { return s.banner; }, AdFormat::Banner,
                 state)
                 .Method("reqTemplateAd", "(Ljava/lang/String;)V",
                         [](JavaInstance& self, const JavaArgs& args) { return Request(self, args, true); })
                 .Build());
    AddClass(AdClass(
                 AdsClass("AppOpenAd"),
                 [](BridgeState& s) -> std::shared_ptr<OverseasAd>& { return s.appOpen; }, AdFormat::AppOpen,
                 state)
                 .Method("SetPosId", "(Ljava/lang/String;)V",
                         [](JavaInstance& self, const JavaArgs& args) {
                             auto& ad = Self<OverseasAd>(self);
                             std::lock_guard lock(ad.mutex);
                             ad.unitId = args[0].AsNullableString().value_or("");
                             return JavaValue();
                         })
                 .Method("reqAppOpenAd", "()V",
                         [](JavaInstance& self, const JavaArgs&) {
                             StartLoad(Shared(self), true);  // the start-up ad shows once loaded
                             return JavaValue();
                         })
                 .Method("resumeReqAppOpenAd", "()V",
                         [](JavaInstance& self, const JavaArgs&) {
                             auto ad = Shared(self);
                             bool idle;
                             {
                                 std::lock_guard lock(ad->mutex);
                                 ad->resumeMode = true;
                                 idle = !ad->loading && !ad->loaded && !ad->showing;
                             }
                             if (idle) StartLoad(ad, false);
                             return JavaValue();
                         })
                 .Method("resumeShowAppOpenAd", "()V",
                         [](JavaInstance& self, const JavaArgs&) {
                             ShowFullScreen(Shared(self));
                             return JavaValue();
                         })
                 .Build());
}

}  // namespace platform::detail

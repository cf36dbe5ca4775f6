// The maker's older AdMob bridge: a manager initialised with the application context and two singletons,
// interstitial and rewarded, each set up with an activity and a unit id. Events go to the AdmobAdsCallback
// proxy from the worker thread. This bridge does not reload on its own.
#include <mutex>

#include "platform/AdStage.h"
#include "platform/Platform.h"
#include "platform/Scheduler.h"
#include "platform/java/JavaRuntime.h"

namespace platform::detail {
namespace {

// These strings are initialised from top to bottom, and kCallback reads kPackage, so the package
// must stay first.
const std::string kPackage = "com.corvanta.admobads";
const std::string kCallback = kPackage + ".AdmobAdsCallback";
const std::string kAdError = "com.google.android.gms.ads.AdError";
const std::string kLoadAdError = "com.google.android.gms.ads.LoadAdError";

constexpr int kErrorInternal = 0;  // the ads SDK's internal-error code
constexpr int kErrorNotReady = 4;

// Serves both Java error classes; the class name passed in decides which one the receiver sees.
// The fields are const, so any thread may read them without a lock.
class AdErrorObject : public JavaInstance {
public:
    AdErrorObject(const std::string& cls, int code, std::string message)
        : JavaInstance(cls), code(code), message(std::move(message)) {}
    std::string ToString() const override {
        return "{ \"Code\": " + std::to_string(code) + ", \"Message\": \"" + message + "\" }";
    }
    const int code;
    const std::string message;
};

// State of one ad format. The mutex guards everything except the constant format. A load sets
// loading, a fill turns that into loaded, and a show turns loaded into showing. Since loaded is
// cleared at the show, the next ad can be loaded while this one is still on screen.
class BridgeAd : public JavaInstance {
public:
    BridgeAd(std::string cls, AdFormat format) : JavaInstance(std::move(cls)), format(format) {}
    const AdFormat format;
    std::mutex mutex;
    std::shared_ptr<AndroidJavaProxy> callback;
    bool inited = false;
    std::string unitId;
    bool loading = false;
    bool loaded = false;
    bool showing = false;
};

// The mutex covers the creation of the two ads on first request. The manager is set before any
// class is registered and does not change afterwards.
struct BridgeState {
    std::mutex mutex;
    std::shared_ptr<JavaInstance> manager;
    std::shared_ptr<BridgeAd> interstitial, rewarded;
};

// Queues one event for the worker. The callback is looked up on delivery, not when the event is
// queued, so a proxy set in between receives it. It is copied out under the lock and called after
// the release, because a handler may call straight back into LoadAds or SetCallback, which take
// the same non-recursive mutex.
void Emit(const std::shared_ptr<BridgeAd>& ad, std::string method, JavaArgs args = {}) {
    Scheduler::OnWorker([ad, method = std::move(method), args = std::move(args)] {
        std::shared_ptr<AndroidJavaProxy> callback;
        {
            std::lock_guard lock(ad->mutex);
            callback = ad->callback;
        }
        CallProxy(callback, method, args);
    });
}

JavaValue Error(const std::string& cls, int code, const std::string& message) {
    return JavaValue::FromInstance(std::make_shared<AdErrorObject>(cls, code, message));
}

// Gives the delayed lambdas shared ownership, so the ad outlives a pending timer or event. The
// static cast checks nothing itself, so Self<BridgeAd> comes first.
std::shared_ptr<BridgeAd> Shared(JavaInstance& self) {
    Self<BridgeAd>(self);
    return std::static_pointer_cast<BridgeAd>(self.shared_from_this());
}

JavaValue Load(JavaInstance& self, const JavaArgs&) {
    auto ad = Shared(self);
    {
        std::lock_guard lock(ad->mutex);
        if (!ad->inited || ad->unitId.empty()) {
            // Emitting under the lock cannot deadlock: the event is only queued here, and the
            // worker takes the mutex after this scope has let go.
            Emit(ad, "onAdFailedToLoad",
                 {Error(kLoadAdError, kErrorInternal, "Init(activity, unitId) was not called")});
            return JavaValue();
        }
        // A repeated request is dropped without an event; the caller hears only about the load
        // already under way or finished.
        if (ad->loading || ad->loaded) return JavaValue();
        // Set under the same lock as the test above, so two threads cannot both start a load.
        ad->loading = true;
    }
    // The outcome is fixed at the request; a config change during the delay affects only later
    // loads.
    AdFormatConfig fill = FormatConfig(ad->format);
    // Runs on the main thread when the delay is over. The flags change before the event is queued,
    // so a handler of onAdLoaded can show the ad at once, and one of onAdFailedToLoad can ask for
    // another load.
    Scheduler::After(fill.loadDelay, [ad, fill] {
        {
            std::lock_guard lock(ad->mutex);
            ad->loading = false;
            ad->loaded = fill.fill;
        }
        if (fill.fill) {
            Emit(ad, "onAdLoaded");
        } else {
            Emit(ad, "onAdFailedToLoad", {Error(kLoadAdError, fill.errorCode, fill.errorMessage)});
        }
    });
    return JavaValue();
}

JavaValue Show(JavaInstance& self, const JavaArgs&) {
    auto ad = Shared(self);
    FullScreenAd screen;
    {
        std::lock_guard lock(ad->mutex);
        // Also refuses an ad loaded while the previous one is on screen; it stays loaded and can
        // be shown after the dismissal.
        if (!ad->loaded || ad->showing) {
            Emit(ad, "onAdFailedToShowFullScreenContent",
                 {Error(kAdError, kErrorNotReady, "The ad is not ready.")});
            return JavaValue();
        }
        // The ad is claimed before the stage is asked, so a second show from another thread fails
        // the test above. A refusal by the stage undoes both flags below.
        ad->loaded = false;
        ad->showing = true;
        screen.kind = ad->format == AdFormat::Rewarded ? AdKind::Rewarded : AdKind::Interstitial;
        screen.sdk = "admobads";
        screen.adUnitId = ad->unitId;
        // Filled in for both formats, though UiAdPresenter counts down only for a rewarded ad.
        screen.rewardCountdownSeconds =
            Platform::ReadConfig([](const PlatformConfig& c) { return c.rewardCountdownSeconds; });
    }
    FullScreenCallbacks callbacks;
    callbacks.onClicked = [ad] { Emit(ad, "onAdClicked"); };
    // Clears showing before the event goes out, so the handler can show an ad that was loaded in
    // the meantime.
    callbacks.onClosed = [ad] {
        {
            std::lock_guard lock(ad->mutex);
            ad->showing = false;
        }
        Emit(ad, "onAdDismissedFullScreenContent");
    };
    // Called without the ad's mutex, since onClosed locks it. The two events are queued back to
    // back and reach the worker in this order.
    bool began = AdStage::BeginFullScreen(screen, std::move(callbacks), [ad] {
        Emit(ad, "onAdShowedFullScreenContent");
        Emit(ad, "onAdImpression");
    });
    if (!began) {
        {
            std::lock_guard lock(ad->mutex);
            ad->showing = false;
            // The stage did not take the ad, so it counts as loaded again and a later show needs
            // no new load.
            ad->loaded = true;
        }
        Emit(ad, "onAdFailedToShowFullScreenContent",
             {Error(kAdError, kErrorNotReady, "Another full screen ad is already showing.")});
    }
    return JavaValue();
}

// Builds what the two ad classes share: GetInstance, SetCallback and Init. The caller adds the
// load and show methods, whose Java names differ. pick returns a reference to the slot of this
// format, so GetInstance can fill it in place.
JavaClassBuilder AdClass(const std::string& name, std::shared_ptr<BridgeAd>& (*pick)(BridgeState&),
                         AdFormat format, const std::shared_ptr<BridgeState>& state) {
    // Weak, so these classes do not keep the state alive; once it is gone GetInstance returns an
    // empty value.
    std::weak_ptr<BridgeState> weak = state;
    // Turns the dotted name into a JNI type: "com.corvanta.admobads.RewardedAds" becomes
    // "Lcom/corvanta/admobads/RewardedAds;", the return type in the signature of GetInstance.
    std::string self = "L" + name + ";";
    for (auto& c : self) {
        if (c == '.') c = '/';
    }
    JavaClassBuilder b(name);
    b.Static("GetInstance", "()" + self,
             [weak, pick, name, format](const JavaArgs&) {
                 auto s = weak.lock();
                 if (!s) return JavaValue();
                 // Held over test and creation, so callers on different threads get the same
                 // instance.
                 std::lock_guard lock(s->mutex);
                 auto& slot = pick(*s);
                 if (!slot) slot = std::make_shared<BridgeAd>(name, format);
                 return JavaValue::FromInstance(slot);
             })
        .Method("SetCallback", "(Lcom/corvanta/admobads/AdmobAdsCallback;)V",
                [](JavaInstance& self, const JavaArgs& args) {
                    auto& ad = Self<BridgeAd>(self);
                    std::lock_guard lock(ad.mutex);
                    ad.callback = args[0].AsProxy();
                    return JavaValue();
                })
        .Method("Init", "(Landroid/app/Activity;Ljava/lang/String;)V",
                [name](JavaInstance& self, const JavaArgs& args) {
                    // Checked before anything changes, so a failed Init leaves an earlier activity
                    // setup and unit id in force.
                    if (args[0].IsNull()) ThrowNullPointer(name + ".Init: the activity is null");
                    auto& ad = Self<BridgeAd>(self);
                    std::lock_guard lock(ad.mutex);
                    ad.inited = true;
                    // A null unit id is stored as empty text, which Load then reports as a failed
                    // load.
                    ad.unitId = args[1].AsNullableString().value_or("");
                    return JavaValue();
                });
    return b;
}

}  // namespace

// Registers the bridge's Java classes around one fresh state. The getter of the manager's Instance
// field holds that state strongly and the ad classes only weakly, so its lifetime follows the
// manager class. Registering again starts with new, uninitialised ads.
void RegisterAdmobAdsBridge() {
    auto state = std::make_shared<BridgeState>();
    state->manager = std::make_shared<JavaInstance>(kPackage + ".AdmobAdsManager");

    AddClass(JavaClassBuilder(kCallback)
                 .Interface()
                 .Abstract("onAdLoaded", "()V")
                 .Abstract("onAdFailedToLoad", "(Lcom/google/android/gms/ads/LoadAdError;)V")
                 .Abstract("onAdDismissedFullScreenContent", "()V")
                 .Abstract("onAdFailedToShowFullScreenContent", "(Lcom/google/android/gms/ads/AdError;)V")
                 .Abstract("onAdShowedFullScreenContent", "()V")
                 .Abstract("onAdImpression", "()V")
                 .Abstract("onAdClicked", "()V")
                 .Build());
    AddClass(JavaClassBuilder(kAdError)
                 .Method("getCode", "()I",
                         [](JavaInstance& self, const JavaArgs&) {
                             return JavaValue(Self<AdErrorObject>(self).code);
                         })
                 .Method("getMessage", "()Ljava/lang/String;",
                         [](JavaInstance& self, const JavaArgs&) {
                             return JavaValue(Self<AdErrorObject>(self).message);
                         })
                 .Build());
    // Adds no methods of its own: getCode and getMessage come from the parent class, which is
    // registered just before.
    AddClass(JavaClassBuilder(kLoadAdError).Extends(kAdError).Build());

    // Init only checks the context and stores nothing, so the ads do not depend on it; what they
    // need is their own Init with an activity and a unit id.
    AddClass(JavaClassBuilder(kPackage + ".AdmobAdsManager")
                 .StaticField("Instance", "Lcom/corvanta/admobads/AdmobAdsManager;",
                              [state] { return JavaValue::FromInstance(state->manager); })
                 .Method("Init", "(Landroid/content/Context;)V",
                         [](JavaInstance&, const JavaArgs& args) {
                             if (args[0].IsNull())
                                 ThrowNullPointer("AdmobAdsManager.Init: the context is null");
                             return JavaValue();
                         })
                 .Build());
    // Both formats run the same Load and Show; the slot, the format and the Java method names are
    // what differ, such as LoadAds here and LoadAd for the rewarded class.
    AddClass(AdClass(
                 kPackage + ".InterstitialAds",
                 [](BridgeState& s) -> std::shared_ptr<BridgeAd>& { return s.interstitial; },
                 AdFormat::Interstitial, state)
                 .Method("LoadAds", "()V", Load)
                 .Method("ShowInterstitial", "()V", Show)
                 .Build());
    AddClass(AdClass(
                 kPackage + ".RewardedAds",
                 [](BridgeState& s) -> std::shared_ptr<BridgeAd>& { return s.rewarded; }, AdFormat::Rewarded,
                 state)
                 .Method("LoadAd", "()V", Load)
                 .Method("ShowReward", "()V", Show)
                 .Build());
}

}  // namespace platform::detail

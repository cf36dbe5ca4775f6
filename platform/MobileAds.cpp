/*
 * Simulates the ad SDK on top of Scheduler, AdStage and Trace. A load reads its outcome from the
 * platform configuration, waits on a Scheduler timer and reports on the worker. A show goes to
 * AdStage, whose callbacks become worker tasks that write a trace line and then raise the ad's
 * event. A banner can be loaded and shown repeatedly, while a full-screen ad is spent by its first
 * show attempt. Each ad guards its flags with its own mutex, which is free again before event
 * handlers run.
 */
#include "platform/MobileAds.h"

#include <algorithm>
#include <atomic>

#include "platform/AdStage.h"
#include "platform/Internal.h"
#include "platform/Platform.h"
#include "platform/Scheduler.h"
#include "platform/Trace.h"

namespace platform::admob {
namespace {

using Json = nlohmann::ordered_json;
using detail::AdFormat;
using detail::AdStage;

std::atomic<bool> g_initialised{false};
std::atomic<int> g_responseSerial{0};

Json ErrorJson(const AdError& e) {
    return Json{{"code", e.GetCode()}, {"message", e.GetMessage()}};
}

AdValue PaidValue(const AdFormatConfig& fill) {
    AdValue v;
    // The clamp keeps the cast inside the enumerators: a configured 7 becomes 3 (Precise) and -1
    // becomes 0 (Unknown).
    v.Precision = static_cast<AdValue::PrecisionType>(std::clamp(fill.paidPrecision, 0, 3));
    v.Value = fill.paidMicros;
    v.CurrencyCode = fill.paidCurrency;
    return v;
}

Json PaidArgs(const std::string& unit, const AdValue& v) {
    return Json::array({unit, v.Value, PrecisionName(v.Precision), v.CurrencyCode});
}

AdFormat FormatOf(AdKind kind) {
    switch (kind) {
        case AdKind::Rewarded:
            return AdFormat::Rewarded;
        case AdKind::AppOpen:
            return AdFormat::AppOpen;
        default:
            return AdFormat::Interstitial;
    }
}

}  // namespace

const char* PrecisionName(AdValue::PrecisionType precision) {
    switch (precision) {
        case AdValue::PrecisionType::Unknown:
            return "Unknown";
        case AdValue::PrecisionType::Estimated:
            return "Estimated";
        case AdValue::PrecisionType::PublisherProvided:
            return "PublisherProvided";
        case AdValue::PrecisionType::Precise:
            return "Precise";
    }
    return "Unknown";
}

std::string AdError::ToString() const {
    // ordered_json keeps the three keys in this order. dump() throws on text that is not valid
    // UTF-8, so the message has to be valid.
    return Json{{"Code", code_}, {"Message", message_}, {"Domain", "com.google.android.gms.ads"}}.dump();
}

std::string ResponseInfo::ToString() const {
    return Json{
        {"Response ID", responseId_}, {"Mediation Adapter Class Name", "desktop"}, {"Ad Unit ID", adUnitId_}}
        .dump();
}

// ---- SDK

void MobileAds::Initialize(std::function<void(const InitializationStatus&)> onInitComplete) {
    Trace::Write("admob", "MobileAds.Initialize", Json::array());
    double delay = Platform::ReadConfig([](const PlatformConfig& c) { return c.ads.initDelay; });
    Scheduler::After(delay, [onInitComplete = std::move(onInitComplete)] {
        // Set before the completion is queued, so a completion that opens the ad inspector already
        // finds the SDK initialised.
        g_initialised = true;
        Scheduler::OnWorker([onInitComplete] {
            Trace::Write("admob", "MobileAds.Initialize.complete", Json::array());
            if (onInitComplete) onInitComplete(InitializationStatus{});
        });
    });
}

void MobileAds::OpenAdInspector(
    std::function<void(const std::optional<AdInspectorError>&)> onAdInspectorClosed) {
    Trace::Write("admob", "MobileAds.OpenAdInspector", Json::array());
    std::optional<AdInspectorError> error;
    // Decided at the time of the call: if initialisation finishes before the worker runs the
    // callback, the caller still gets the error.
    if (!g_initialised) error = AdInspectorError(0, "The Mobile Ads SDK is not initialized.");
    Scheduler::OnWorker([onAdInspectorClosed = std::move(onAdInspectorClosed), error] {
        Trace::Write("admob", "MobileAds.OpenAdInspector.closed",
                     Json::array({error ? Json(error->GetMessage()) : Json(nullptr)}));
        if (onAdInspectorClosed) onAdInspectorClosed(error);
    });
}

Event<AppState>& AppStateEventNotifier::AppStateChanged() {
    // Created once and never freed, so worker callbacks that run during static destruction still
    // find the event alive.
    static auto* event = new Event<AppState>();
    return *event;
}

// ---- banner

std::shared_ptr<BannerView> BannerView::Create(const std::string& adUnitId, AdSize size,
                                               AdPosition position) {
    (void)position;  // the strip is always at the bottom
    Trace::Write(
        "admob", "BannerView.Create",
        Json::array({adUnitId, std::to_string(size.Width) + "x" + std::to_string(size.Height), "Bottom"}));
    // Key is private, so outside code cannot construct a view directly. Shared ownership is
    // required because LoadAd and Refresh use weak_from_this and shared_from_this.
    return std::make_shared<BannerView>(Key{}, adUnitId, size);
}

BannerView::BannerView(Key, std::string adUnitId, AdSize size)
    : adUnitId_(std::move(adUnitId)), size_(size), source_(AdStage::NewBannerSource()) {}

BannerView::~BannerView() {
    AdStage::RemoveBannerSource(source_);
}

void BannerView::LoadAd(const AdRequest&) {
    Trace::Write("admob", "BannerView.LoadAd", Json::array({adUnitId_}));
    uint64_t serial;
    {
        std::lock_guard lock(mutex_);
        if (destroyed_) return;
        // Numbers this load. If LoadAd is called twice before the first timer fires, the timers
        // carry 1 and 2 while loadSerial_ is 2, so the first one returns without changing
        // anything.
        serial = ++loadSerial_;
    }
    AdFormatConfig fill = detail::FormatConfig(AdFormat::Banner);
    // The pending timer must not keep a dropped view alive, hence the weak pointer; the worker
    // task below holds a strong one so that the view outlives the event.
    std::weak_ptr<BannerView> weak = weak_from_this();
    Scheduler::After(fill.loadDelay, [weak, serial, fill] {
        auto self = weak.lock();
        if (!self) return;
        {
            std::lock_guard lock(self->mutex_);
            if (self->destroyed_ || serial != self->loadSerial_) return;  // a newer load replaced this one
            // Until this point an earlier ad stays on screen. A failed reload clears loaded_ and
            // so takes it down; clearing paid_ lets the new ad be paid once.
            self->loaded_ = fill.fill;
            self->paid_ = false;
        }
        if (!fill.fill) {
            LoadAdError error(fill.errorCode, fill.errorMessage);
            Scheduler::OnWorker([self, error] {
                Trace::Write("admob", "BannerView.OnBannerAdLoadFailed",
                             Json::array({self->adUnitId_, error.GetCode(), error.GetMessage()}));
                self->OnBannerAdLoadFailed.Invoke(error);
            });
        }
        // Runs after a failure as well, to hide the banner; after a success it shows the ad and
        // queues OnAdPaid if the view is visible.
        self->Refresh();
    });
}

void BannerView::Show() {
    Trace::Write("admob", "BannerView.Show", Json::array({adUnitId_}));
    {
        std::lock_guard lock(mutex_);
        visible_ = true;
    }
    Refresh();
}

void BannerView::Hide() {
    Trace::Write("admob", "BannerView.Hide", Json::array({adUnitId_}));
    {
        std::lock_guard lock(mutex_);
        visible_ = false;
    }
    Refresh();
}

void BannerView::Destroy() {
    Trace::Write("admob", "BannerView.Destroy", Json::array({adUnitId_}));
    {
        std::lock_guard lock(mutex_);
        // Set before the source is removed, so a timer or click that arrives meanwhile stops at
        // its destroyed_ check. Nothing clears the flag again.
        destroyed_ = true;
    }
    AdStage::RemoveBannerSource(source_);
}

// Works out under the lock what should be on screen, then calls AdStage with the lock released. It
// has to follow each change of visible_ or loaded_.
void BannerView::Refresh() {
    bool showing;
    bool pay = false;
    {
        std::lock_guard lock(mutex_);
        if (destroyed_) return;
        showing = visible_ && loaded_;
        // Claims the payment under the lock so that two concurrent calls cannot both pay. Load,
        // Show, Hide, Show pays once; another LoadAd that fills resets paid_ and pays again.
        if (showing && !paid_) pay = paid_ = true;
    }
    std::weak_ptr<BannerView> weak = weak_from_this();
    AdStage::SetBannerVisible(source_, showing, [weak] {
        auto self = weak.lock();
        if (!self) return;
        // One task raises all three events, which fixes their order: clicked, opened, closed.
        // destroyed_ is tested once, before the first.
        Scheduler::OnWorker([self] {
            {
                std::lock_guard lock(self->mutex_);
                if (self->destroyed_) return;
            }
            Json args = Json::array({self->adUnitId_});
            Trace::Write("admob", "BannerView.OnAdClicked", args);
            self->OnAdClicked.Invoke();
            Trace::Write("admob", "BannerView.OnAdFullScreenContentOpened", args);
            self->OnAdFullScreenContentOpened.Invoke();
            Trace::Write("admob", "BannerView.OnAdFullScreenContentClosed",
                         args);  // back from the landing page
            self->OnAdFullScreenContentClosed.Invoke();
        });
    });
    if (pay) {
        AdValue value = PaidValue(detail::FormatConfig(AdFormat::Banner));
        auto self = shared_from_this();
        Scheduler::OnWorker([self, value] {
            Trace::Write("admob", "BannerView.OnAdPaid", PaidArgs(self->adUnitId_, value));
            self->OnAdPaid.Invoke(value);
        });
    }
}

// ---- full-screen ads

FullScreenAdBase::FullScreenAdBase(Key, AdKind kind, std::string adUnitId, std::string responseId)
    : kind_(kind), adUnitId_(std::move(adUnitId)), responseId_(std::move(responseId)) {}

// Prefix of the trace names, as in "RewardedAd.Show". LoadAs spells out the same three names
// because this method is protected; keep the two in step.
const char* FullScreenAdBase::TypeName(AdKind kind) {
    switch (kind) {
        case AdKind::Rewarded:
            return "RewardedAd";
        case AdKind::AppOpen:
            return "AppOpenAd";
        default:
            return "InterstitialAd";
    }
}

bool FullScreenAdBase::CanShowAd() const {
    std::lock_guard lock(mutex_);
    // No loaded flag is needed, since LoadAs creates an ad object only when the load succeeds.
    return !shown_ && !destroyed_;
}

void FullScreenAdBase::Destroy() {
    Trace::Write("admob", std::string(TypeName(kind_)) + ".Destroy", Json::array({adUnitId_}));
    std::lock_guard lock(mutex_);
    destroyed_ = true;
}

// Checks and claims the ad under the lock, builds the callbacks, then hands both the screen and
// the callbacks to AdStage; outcomes come back through emit. onUserEarnedReward may be null.
void FullScreenAdBase::ShowAd(std::function<void(const Reward&)> onUserEarnedReward) {
    const std::string type = TypeName(kind_);
    Trace::Write("admob", type + ".Show", Json::array({adUnitId_}));
    // Captured by the callbacks, so the ad lives on while they are held, even if the caller drops
    // its pointer.
    auto self = shared_from_this();
    // Events of a destroyed ad are dropped, as the SDK drops a released ad's listeners.
    auto emit = [self, type](std::string name, Json extra, std::function<void()> raise) {
        Scheduler::OnWorker(
            [self, type, name = std::move(name), extra = std::move(extra), raise = std::move(raise)] {
                {
                    // Tested on the worker at delivery time, so it also catches a Destroy made
                    // after queuing. The lock ends before raise(), because a handler calling
                    // CanShowAd or Destroy would deadlock on this non-recursive mutex.
                    std::lock_guard lock(self->mutex_);
                    if (self->destroyed_) return;
                }
                Json args = Json::array({self->adUnitId_});
                for (auto& e : extra)
                    args.push_back(e);
                Trace::Write("admob", type + "." + name, args);
                raise();
            });
    };
    auto fail = [self, emit](const AdError& error) {
        emit("OnAdFullScreenContentFailed", Json::array({error.GetCode(), error.GetMessage()}),
             [self, error] { self->OnAdFullScreenContentFailed.Invoke(error); });
    };
    {
        std::lock_guard lock(mutex_);
        if (destroyed_ || shown_) {
            AdError error(destroyed_ ? 1 : 3,
                          destroyed_ ? "The ad was destroyed." : "The ad has already been shown.");
            fail(error);
            return;
        }
        // Claimed in the same locked section as the check, so of two threads showing the same ad
        // only one goes on. A refusal by AdStage does not clear it.
        shown_ = true;
    }
    FullScreenAd screen;
    screen.kind = kind_;
    screen.sdk = "admob";
    screen.adUnitId = adUnitId_;
    screen.rewardCountdownSeconds =
        Platform::ReadConfig([](const PlatformConfig& c) { return c.rewardCountdownSeconds; });
    AdValue value = PaidValue(detail::FormatConfig(FormatOf(kind_)));

    FullScreenCallbacks callbacks;
    callbacks.onClicked = [self, emit] {
        emit("OnAdClicked", Json::array(), [self] { self->OnAdClicked.Invoke(); });
    };
    if (kind_ == AdKind::Rewarded) {
        callbacks.onRewardGranted = [emit, onUserEarnedReward] {
            Reward reward{"reward", 1};
            emit("OnUserEarnedReward", Json::array({reward.Type, reward.Amount}),
                 [onUserEarnedReward, reward] {
                     if (onUserEarnedReward) onUserEarnedReward(reward);
                 });
        };
    }
    callbacks.onClosed = [self, emit] {
        emit("OnAdFullScreenContentClosed", Json::array(),
             [self] { self->OnAdFullScreenContentClosed.Invoke(); });
    };
    auto onShown = [self, emit, value] {
        emit("OnAdFullScreenContentOpened", Json::array(),
             [self] { self->OnAdFullScreenContentOpened.Invoke(); });
        emit("OnAdPaid", Json::array({value.Value, PrecisionName(value.Precision), value.CurrencyCode}),
             [self, value] { self->OnAdPaid.Invoke(value); });
    };
    if (!AdStage::BeginFullScreen(screen, std::move(callbacks), onShown)) {
        fail(AdError(3, "Another full screen ad is already showing."));
    }
}

namespace {

// The load path shared by the three formats. `make` is passed in because Key is protected, so each
// class's own Load has to build the ad. onLoaded gets either an ad and no error, or a null ad and
// an error.
template <class Ad>
void LoadAs(AdKind kind, const std::string& adUnitId, typename Ad::LoadCallback onLoaded,
            std::function<std::shared_ptr<Ad>(std::string)> make) {
    std::string type = kind == AdKind::Rewarded  ? "RewardedAd"
                       : kind == AdKind::AppOpen ? "AppOpenAd"
                                                 : "InterstitialAd";
    Trace::Write("admob", type + ".Load", Json::array({adUnitId}));
    AdFormatConfig fill = detail::FormatConfig(FormatOf(kind));
    // An empty unit id fails with code 1 whatever the configured fill. It skips the delay but
    // still goes through the timer and the worker.
    bool badUnit = adUnitId.empty();
    Scheduler::After(badUnit ? 0 : fill.loadDelay, [=] {
        std::shared_ptr<Ad> ad;
        std::optional<LoadAdError> error;
        if (badUnit) {
            error = LoadAdError(1, "Invalid request: the ad unit id is empty.");
        } else if (!fill.fill) {
            error = LoadAdError(fill.errorCode, fill.errorMessage);
        } else {
            // fetch_add returns the old value, so the first ad gets "desktop-1". Failed loads use
            // up no number.
            ad = make("desktop-" + std::to_string(g_responseSerial.fetch_add(1) + 1));
        }
        Scheduler::OnWorker([=] {
            Trace::Write("admob", type + ".Load.complete",
                         Json::array({adUnitId, error ? ErrorJson(*error) : Json(nullptr)}));
            if (onLoaded) onLoaded(ad, error);
        });
    });
}

}  // namespace

void InterstitialAd::Load(const std::string& adUnitId, const AdRequest&, LoadCallback onLoaded) {
    LoadAs<InterstitialAd>(AdKind::Interstitial, adUnitId, std::move(onLoaded),
                           [adUnitId](std::string response) {
                               return std::make_shared<InterstitialAd>(Key{}, adUnitId, std::move(response));
                           });
}

void RewardedAd::Load(const std::string& adUnitId, const AdRequest&, LoadCallback onLoaded) {
    LoadAs<RewardedAd>(AdKind::Rewarded, adUnitId, std::move(onLoaded), [adUnitId](std::string response) {
        return std::make_shared<RewardedAd>(Key{}, adUnitId, std::move(response));
    });
}

void AppOpenAd::Load(const std::string& adUnitId, const AdRequest&, LoadCallback onLoaded) {
    LoadAs<AppOpenAd>(AdKind::AppOpen, adUnitId, std::move(onLoaded), [adUnitId](std::string response) {
        return std::make_shared<AppOpenAd>(Key{}, adUnitId, std::move(response));
    });
}

}  // namespace platform::admob

namespace platform::detail {

// Pending timers have to be cleared first, as ResetForTests does, or an old Initialize timer would
// set g_initialised again. Subscribers are dropped and ad numbering starts over.
void ResetMobileAds() {
    admob::g_initialised = false;
    admob::g_responseSerial = 0;
    admob::AppStateEventNotifier::AppStateChanged().Clear();
}

void RaiseAppStateChanged(bool paused) {
    admob::AppState state = paused ? admob::AppState::Background : admob::AppState::Foreground;
    Scheduler::OnWorker([state] {
        Trace::Write("admob", "AppStateEventNotifier.AppStateChanged",
                     nlohmann::ordered_json::array(
                         {state == admob::AppState::Background ? "Background" : "Foreground"}));
        admob::AppStateEventNotifier::AppStateChanged().Invoke(state);
    });
}

}  // namespace platform::detail

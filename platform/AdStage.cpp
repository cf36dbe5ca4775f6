/*
 * Shares one screen among ads by keeping a single full-screen slot and a list of banner sources in
 * one mutex-guarded state. BeginFullScreen claims the slot, wraps the caller's callbacks and hands
 * the ad to the presenter on the main thread; the wrapped onClosed frees the slot. Banner calls
 * change the list from any thread and then let PushBanner work out whether the strip has to
 * change. The mutex is released before callbacks or the presenter run, so they may call back into
 * the stage.
 */
#include "platform/AdStage.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/MainThread.h"
#include "platform/Platform.h"
#include "platform/Scheduler.h"
#include "platform/Trace.h"

namespace platform::detail {
namespace {

struct BannerSource {
    uint64_t id;
    bool visible;
    uint64_t shownAt;  // order of the last show
    std::function<void()> onClicked;
};

struct StageState {
    std::mutex mutex;
    bool fullScreenOpen = false;
    // Goes up with each accepted ad and each Reset, so callbacks holding an older value are known
    // to be stale.
    uint64_t fullScreenToken = 0;
    std::vector<BannerSource> banners;
    uint64_t nextSource = 1;
    uint64_t showCounter = 0;
    bool presentedBanner = false;  // main thread only
};

// Allocated once and never freed, so calls that arrive while the process is exiting still find a
// live mutex.
StageState& St() {
    static StageState* state = new StageState();
    return *state;
}

nlohmann::ordered_json AdArgs(const FullScreenAd& ad) {
    return nlohmann::ordered_json::array({AdKindName(ad.kind), ad.sdk, ad.adUnitId});
}

// Callers must have released the stage mutex: on the main thread the work runs at once, and
// PushBanner locks that same non-recursive mutex.
void RunOnMain(std::function<void()> work) {
    if (engine::MainThread::IsMainThread()) {
        work();
    } else {
        Scheduler::OnMain(std::move(work));
    }
}

// Main thread: tell the presenter when the strip's state differs from what it was last told.
void PushBanner() {
    auto& s = St();
    bool visible;
    {
        std::lock_guard lock(s.mutex);
        // The state is read here and not passed in, so several pushes queued from other threads
        // all settle on the latest one.
        visible =
            std::any_of(s.banners.begin(), s.banners.end(), [](const BannerSource& b) { return b.visible; });
        // Hiding one of two visible banners leaves the strip visible, so nothing is sent.
        if (visible == s.presentedBanner) return;
        s.presentedBanner = visible;
    }
    Trace::Write("presenter", "ShowBanner", nlohmann::ordered_json::array({visible}));
    if (auto presenter = Platform::Presenter()) presenter->ShowBanner(visible);
}

}  // namespace

AdFormatConfig FormatConfig(AdFormat format) {
    return Platform::ReadConfig([format](const PlatformConfig& c) {
        switch (format) {
            case AdFormat::Banner:
                return c.ads.banner;
            case AdFormat::Interstitial:
                return c.ads.interstitial;
            case AdFormat::Rewarded:
                return c.ads.rewarded;
            case AdFormat::AppOpen:
                return c.ads.appOpen;
        }
        return c.ads.interstitial;
    });
}

// The slot is claimed before the work reaches the main thread, so a second call in between already
// gets false. On false neither the callbacks nor onShown run.
bool AdStage::BeginFullScreen(const FullScreenAd& ad, FullScreenCallbacks callbacks,
                              std::function<void()> onShown) {
    auto& s = St();
    uint64_t token;
    {
        std::lock_guard lock(s.mutex);
        if (s.fullScreenOpen) return false;
        s.fullScreenOpen = true;
        token = ++s.fullScreenToken;
    }
    // One block held by all three wrappers: copying a std::function copies its captures, and flags
    // kept by value would drift apart.
    struct Shared {
        FullScreenCallbacks callbacks;
        bool rewarded = false;
        bool closed = false;
    };
    auto shared = std::make_shared<Shared>();
    shared->callbacks = std::move(callbacks);
    // False once this ad has closed or the token has moved on: an ad begun with token 4 goes
    // silent when Reset makes it 5. The lock ends on return, so onClosed can take it again.
    auto live = [token, shared] {
        std::lock_guard lock(St().mutex);
        return !shared->closed && St().fullScreenToken == token;
    };
    FullScreenCallbacks wrapped;
    wrapped.onClicked = [ad, shared, live] {
        if (!live()) return;
        Trace::Write("presenter", "Clicked", AdArgs(ad));
        if (shared->callbacks.onClicked) shared->callbacks.onClicked();
    };
    wrapped.onRewardGranted = [ad, shared, live] {
        if (!live() || ad.kind != AdKind::Rewarded || shared->rewarded) return;
        shared->rewarded = true;
        Trace::Write("presenter", "RewardGranted", AdArgs(ad));
        if (shared->callbacks.onRewardGranted) shared->callbacks.onRewardGranted();
    };
    wrapped.onClosed = [ad, shared, live, token] {
        if (!live()) return;
        {
            // The slot is freed before the caller's onClosed runs, so that handler can begin the
            // next ad. The token is compared again because a Reset may have come in after live()
            // returned.
            std::lock_guard lock(St().mutex);
            shared->closed = true;
            if (St().fullScreenToken == token) St().fullScreenOpen = false;
        }
        Trace::Write("presenter", "Closed", AdArgs(ad));
        if (shared->callbacks.onClosed) shared->callbacks.onClosed();
    };
    // The lambda is mutable because it moves wrapped out to the presenter; its captures would
    // otherwise be const.
    RunOnMain([ad, wrapped = std::move(wrapped), onShown = std::move(onShown)]() mutable {
        Trace::Write("presenter", "ShowFullScreen", AdArgs(ad));
        if (onShown) onShown();
        if (auto presenter = Platform::Presenter()) presenter->ShowFullScreen(ad, std::move(wrapped));
    });
    return true;
}

bool AdStage::FullScreenOpen() {
    std::lock_guard lock(St().mutex);
    return St().fullScreenOpen;
}

uint64_t AdStage::NewBannerSource() {
    auto& s = St();
    std::lock_guard lock(s.mutex);
    uint64_t id = s.nextSource++;
    s.banners.push_back(BannerSource{id, false, 0, {}});
    return id;
}

void AdStage::SetBannerVisible(uint64_t source, bool visible, std::function<void()> onClicked) {
    auto& s = St();
    {
        std::lock_guard lock(s.mutex);
        auto it = std::find_if(s.banners.begin(), s.banners.end(),
                               [source](const BannerSource& b) { return b.id == source; });
        if (it == s.banners.end()) return;
        // Only a change from hidden to visible moves a source to the top. If A is shown (1), then
        // B (2), showing A again while it is visible leaves it at 1, and a tap still goes to B.
        if (visible && !it->visible) it->shownAt = ++s.showCounter;
        it->visible = visible;
        // An empty handler keeps the earlier one, so hiding a banner with the default argument
        // does not lose its click handler.
        if (onClicked) it->onClicked = std::move(onClicked);
    }
    RunOnMain(PushBanner);
}

void AdStage::RemoveBannerSource(uint64_t source) {
    auto& s = St();
    {
        std::lock_guard lock(s.mutex);
        std::erase_if(s.banners, [source](const BannerSource& b) { return b.id == source; });
    }
    RunOnMain(PushBanner);
}

bool AdStage::BannerVisible() {
    auto& s = St();
    std::lock_guard lock(s.mutex);
    return std::any_of(s.banners.begin(), s.banners.end(), [](const BannerSource& b) { return b.visible; });
}

void AdStage::ClickBanner() {
    auto& s = St();
    std::function<void()> onClicked;
    {
        // The handler is copied under the lock and called after it, as top points into the vector
        // and the handler may remove its own source.
        std::lock_guard lock(s.mutex);
        const BannerSource* top = nullptr;
        for (const auto& b : s.banners) {
            if (b.visible && (top == nullptr || b.shownAt > top->shownAt)) top = &b;
        }
        if (top == nullptr) return;
        onClicked = top->onClicked;
    }
    Trace::Write("presenter", "BannerClicked", nlohmann::ordered_json::array());
    if (onClicked) onClicked();
}

// nextSource keeps counting across a reset, so an id handed out earlier can never match a later
// source.
void AdStage::Reset() {
    auto& s = St();
    std::lock_guard lock(s.mutex);
    s.fullScreenOpen = false;
    ++s.fullScreenToken;
    s.banners.clear();
    s.presentedBanner = false;
}

}  // namespace platform::detail

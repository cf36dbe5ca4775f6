/*
 * Names ad kinds and runs the presenter that draws nothing: ShowFullScreen stores the ad, its
 * callbacks and the opening time, and a later Update closes it and fires those callbacks.
 */
#include "platform/AdPresenter.h"

#include "platform/Platform.h"
#include "platform/Scheduler.h"

namespace platform {

const char* AdKindName(AdKind kind) {
    switch (kind) {
        case AdKind::Interstitial:
            return "Interstitial";
        case AdKind::Rewarded:
            return "Rewarded";
        case AdKind::AppOpen:
            return "AppOpen";
    }
    return "Interstitial";
}

void AutoCloseAdPresenter::ShowFullScreen(const FullScreenAd& ad, FullScreenCallbacks callbacks) {
    ad_ = ad;
    callbacks_ = std::move(callbacks);
    open_ = true;
    openedAt_ = Scheduler::Now();
    closeAfter_ = Platform::ReadConfig([](const PlatformConfig& c) { return c.headlessAdSeconds; });
}

void AutoCloseAdPresenter::Update(double now) {
    if (!open_) return;
    double shown = now - openedAt_;
    if (shown + 1e-9 < closeAfter_) return;
    open_ = false;
    // open_ and the stored callbacks are cleared before any call, so a callback that shows another
    // ad at once keeps its new state.
    auto callbacks = std::move(callbacks_);
    callbacks_ = {};
    // Closing at 2 s with a 5 s countdown grants nothing.
    if (ad_.kind == AdKind::Rewarded && shown + 1e-9 >= ad_.rewardCountdownSeconds &&
        callbacks.onRewardGranted) {
        callbacks.onRewardGranted();
    }
    if (callbacks.onClosed) callbacks.onClosed();
}

}  // namespace platform

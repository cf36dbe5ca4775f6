#pragma once
// How the stand-ins' ads reach the screen. The app gives an implementation drawn with the engine UI; the
// default one draws nothing and closes each full-screen ad on its own after headlessAdSeconds.
#include <functional>
#include <memory>
#include <string>

namespace platform {

enum class AdKind { Interstitial, Rewarded, AppOpen };
const char* AdKindName(AdKind kind);

struct FullScreenAd {
    AdKind kind = AdKind::Interstitial;
    std::string sdk;  // "admob", "overseas" or "admobads": whose test ad this is
    std::string adUnitId;
    double rewardCountdownSeconds = 0;  // rewarded: seconds on screen before the reward is granted
};

// The presenter calls these on the main thread. onRewardGranted at most once and before onClosed (rewarded
// ads only); onClosed once. Extra or late calls are ignored.
struct FullScreenCallbacks {
    std::function<void()> onClicked;
    std::function<void()> onRewardGranted;
    std::function<void()> onClosed;
};

class AdPresenter {
public:
    virtual ~AdPresenter() = default;
    // Main thread. Never called while a full-screen ad it was given is still open.
    virtual void ShowFullScreen(const FullScreenAd& ad, FullScreenCallbacks callbacks) = 0;
    // Main thread. The banner strip at the bottom of the window; a tap on it goes to Platform::ClickBanner().
    virtual void ShowBanner(bool visible) = 0;
    // Main thread, once per Platform::Update, with the stand-ins' clock (Scheduler::Now()).
    virtual void Update(double now) { (void)now; }
};

// The default: shows nothing; a full-screen ad closes after the configured headlessAdSeconds, and a rewarded
// one grants its reward at that close when its countdown has run out by then.
class AutoCloseAdPresenter : public AdPresenter {
public:
    void ShowFullScreen(const FullScreenAd& ad, FullScreenCallbacks callbacks) override;
    void ShowBanner(bool visible) override { bannerVisible_ = visible; }
    void Update(double now) override;

    bool BannerVisible() const { return bannerVisible_; }
    bool FullScreenOpen() const { return open_; }

private:
    bool open_ = false;
    double openedAt_ = 0;
    double closeAfter_ = 0;
    FullScreenAd ad_;
    FullScreenCallbacks callbacks_;
    bool bannerVisible_ = false;
};

}  // namespace platform

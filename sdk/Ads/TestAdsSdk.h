#pragma once
// The ad backend for platforms without an ad network: it asks the pacing rules and shows placeholder ads
// through the debug overlay's view. Main thread only.
#include <string>

#include "engine/core/Callback.h"
#include "sdk/Ads/IAdsSDK.h"

namespace SDPackage {

// Where the test backend's placeholder ads appear (the debug overlay). Main thread only.
class TestAdsView {
public:
    virtual ~TestAdsView() = default;
    virtual void ShowTestBanner(bool show) = 0;
    virtual void ShowTestInterstitial() = 0;
    virtual void ShowTestReward() = 0;
    virtual void ShowTestAppOpen() = 0;

    // The live view, or null. A view sets itself while it lives and clears itself when it goes.
    static TestAdsView* Current() { return current_; }
    static void SetCurrent(TestAdsView* view) { current_ = view; }
    static void ClearCurrent(TestAdsView* view) {
        if (current_ == view) current_ = nullptr;
    }

private:
    static inline TestAdsView* current_ = nullptr;
};

// The placeholders' rules without their pictures: one banner strip, and one full-screen panel at a time
// whose reward button grants the pending reward.
class TestAdPlaceholders : public TestAdsView {
public:
    enum class FullScreen { None = 0, Interstitial = 1, Reward = 2, AppOpen = 3 };

    void ShowTestBanner(bool show) override;
    void ShowTestInterstitial() override { Open(FullScreen::Interstitial); }
    void ShowTestReward() override { Open(FullScreen::Reward); }
    void ShowTestAppOpen() override { Open(FullScreen::AppOpen); }

    // The full-screen panel's reward button (reward panels only): AdsLogic::SendReward().
    void PressReward();
    // The full-screen panel's close button.
    void Close();

    bool bannerShown() const { return banner_; }
    FullScreen fullScreen() const { return fullScreen_; }
    bool rewardButtonVisible() const { return fullScreen_ == FullScreen::Reward; }
    const std::string& hint() const { return hint_; }
    // The panel's text for a placeholder type; empty for any other type.
    static std::string HintText(int type);

    // Raised after the banner or the full-screen panel changed.
    engine::Event<> changed;

private:
    void Open(FullScreen type);

    bool banner_ = false;
    FullScreen fullScreen_ = FullScreen::None;
    std::string hint_;
};

class TestAdsSdk : public IAdsSDK {
public:
    void OnInit() override {}
    void ShowAppOpen(bool forceShow) override;
    void ShowBanner() override;
    void ShowReward() override;
    void ShowInterstitial() override;
    bool RewardAdsReady() override { return true; }
    void PauseState(bool /*isPaused*/) override {}
};

}  // namespace SDPackage

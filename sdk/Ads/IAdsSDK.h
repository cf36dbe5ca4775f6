#pragma once
// What every ad backend offers the facade. Main thread only; a backend catches and logs its own SDK failures.

namespace SDPackage {

class IAdsSDK {
public:
    virtual ~IAdsSDK() = default;
    // Starts the backend's SDK; called once right after construction. Returns at once.
    virtual void OnInit() = 0;
    // An app-open ad if the backend has one and the pacing rules allow; may do nothing.
    virtual void ShowAppOpen(bool forceShow) = 0;
    // Applies the banner state of the pacing rules: shown when AdsLogic::BannerCheck() passes, else hidden.
    virtual void ShowBanner() = 0;
    // Shows a rewarded ad if one is ready; the reward arrives later through AdsLogic::SendReward().
    virtual void ShowReward() = 0;
    // Applies AdsLogic::InterstitialCheck() and, when it passes, shows an interstitial if one is ready.
    virtual void ShowInterstitial() = 0;
    // True when ShowReward() would show an ad now.
    virtual bool RewardAdsReady() = 0;
    virtual void PauseState(bool isPaused) = 0;
};

}  // namespace SDPackage

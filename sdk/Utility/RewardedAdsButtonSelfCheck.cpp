/*
 * Polls AdsManager and copies its ready state to the button: Start checks once, and Update repeats
 * the check whenever enough time has built up.
 */
#include "sdk/Utility/RewardedAdsButtonSelfCheck.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "sdk/Ads/AdsManager.h"

namespace SDPackage {

void RewardedAdsButtonSelfCheck::Start() {
    // A button assigned through the serialized field wins; otherwise the one on the same object is
    // used.
    if (!_adButton) _adButton = GetComponent<engine::ui::Button>();
    CheckRewardedAds();
}

void RewardedAdsButtonSelfCheck::Update() {
    if (!_adButton) {
        engine::Log::Warning("_adButton not detected.");
        return;
    }
    _adButtonInteractCheckTime += engine::Time::deltaTime();
    // The excess is dropped on reset: with frames of 0.75 s the check comes every 2.25 s.
    if (_adButtonInteractCheckTime > _adButtonInteractCheckTimeThreshold) {
        _adButtonInteractCheckTime = 0;
        CheckRewardedAds();
    }
}

void RewardedAdsButtonSelfCheck::CheckRewardedAds() {
    if (!_adButton) return;
    AdsManager* ads = AdsManager::Instance();
    // A missing manager counts as no ad ready and disables the button.
    _adButton->SetInteractable(ads != nullptr && ads->RewardAdsIsReady());
}

}  // namespace SDPackage

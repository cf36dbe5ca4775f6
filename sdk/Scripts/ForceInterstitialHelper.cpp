/*
 * Counts a shared timer down and asks the ad facade for an interstitial at the end. The static
 * calls set or stop the timer from anywhere, but it advances only in the Update of a live
 * component, which also drives the panel.
 */
#include "sdk/Scripts/ForceInterstitialHelper.h"

#include <algorithm>

#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "sdk/Ads/AdsInfoSetting.h"
#include "sdk/Ads/AdsManager.h"

namespace SDPackage {

void ForceInterstitialHelper::StartCountDown() {
    // The timer is refilled before the switch goes on, so no frame counts from an old value.
    ResetCountDown();
    _enabled = true;
}

void ForceInterstitialHelper::StopCountDown() {
    _enabled = false;
}

void ForceInterstitialHelper::ResetCountDown() {
    _timer = static_cast<float>(AdsInfoBase::Setting()->forceAdsCd);
}

void ForceInterstitialHelper::ResetForTests() {
    _timer = 0;
    _enabled = false;
}

float ForceInterstitialHelper::ProgressFill(float timer) {
    // At 3 seconds left this gives (5 - 3) / 5 = 0.4. The cap holds the bar at 1 once the timer is
    // negative; above 5 the result would be negative, but Update calls this only from 5 down.
    return std::min((5.0f - timer) / 5.0f, 1.0f);
}

std::string ForceInterstitialHelper::TimeText(float timer) {
    return std::to_string(engine::SafeRoundToInt(timer));
}

void ForceInterstitialHelper::Update() {
    if (!_enabled) return;
    _timer -= engine::Time::deltaTime();
    if (_timer <= 5) {
        if (countDown && !countDown->activeSelf()) countDown->SetActive(true);
        progressFill = ProgressFill(_timer);
        timeText = TimeText(_timer);
        if (progress) progress->SetFillAmount(progressFill);
        if (time) time->SetText(timeText);
    }
    if (_timer <= 0) {
        if (countDown) countDown->SetActive(false);
        // While the pacing rules refuse, the timer stays at or below 0 and the request repeats each frame.
        if (AdsManager* ads = AdsManager::Instance()) ads->ShowInterstitial();
    }
}

}  // namespace SDPackage

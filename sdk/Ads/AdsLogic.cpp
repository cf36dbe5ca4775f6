/*
 * Decides when ads may run and brings work from other threads back to the main thread. OnInit
 * loads the stored clock and level, OnUpdate advances the clocks, runs due loaders and drains the
 * queue, and the checks compare that static state with the shared settings. A reward goes from
 * SetReward through SendReward into ThreadedCallback and runs in the next drain. The queue has a
 * lock and the reward type is atomic; the other fields have neither, so they belong to the main
 * thread.
 */
#include "sdk/Ads/AdsLogic.h"

#include <exception>

#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "sdk/Ads/AdsStore.h"
#include "sdk/Scripts/ForceInterstitialHelper.h"

namespace SDPackage {
namespace {

template <class F>
void RunLogged(const char* what, F&& fn, engine::SourceLocation where = engine::SourceLocation::current()) {
    engine::Guard(std::string(what) + " failed: ", std::forward<F>(fn), where);
}

}  // namespace

// ---- ThreadedCallback ----

void ThreadedCallback::AddCallback(std::function<void()> callback) {
    if (!callback) return;
    std::lock_guard<std::mutex> lock(lockObject);
    callbackQueue.push_back(std::move(callback));
}

void ThreadedCallback::ImplementRewardCallBack() {
    // The swap keeps the lock short, and an action may then call AddCallback itself without
    // deadlocking on the non-recursive mutex.
    std::vector<std::function<void()>> executedCallbacks;
    {
        std::lock_guard<std::mutex> lock(lockObject);
        executedCallbacks.swap(callbackQueue);
    }
    for (auto& action : executedCallbacks)
        RunLogged("ThreadedCallback action", action);
}

size_t ThreadedCallback::Pending() {
    std::lock_guard<std::mutex> lock(lockObject);
    return callbackQueue.size();
}

void ThreadedCallback::ResetForTests() {
    std::lock_guard<std::mutex> lock(lockObject);
    callbackQueue.clear();
}

// ---- AdsLogic ----

const AdsInfoSetting& AdsLogic::Info() {
    // Before the facade's set-up the rules read the shared asset rather than nothing.
    if (!_adsInfo) return *AdsInfoBase::Setting();
    return *_adsInfo;
}

void AdsLogic::OnInit(std::shared_ptr<AdsInfoSetting> setting) {
    _adsInfo = std::move(setting);
    // Only the clock and the level are restored. The interstitial timer is not stored, so a new
    // run counts it from 0.
    _gameTime = AdsStore::LoadGameTime();
    _adsRewardType = AdsRewardType::Null;
    _curLevel = AdsStore::LoadCurrentLevel();
}

void AdsLogic::OnUpdate(float elapseSeconds) {
    _gameTime += elapseSeconds;
    _interstitialAdsCd += elapseSeconds;

    // Last to first, so a removal never skips an entry; entries added by a loader wait for the next frame.
    for (size_t i = LoadGroups.size(); i-- > 0;) {
        if (i >= LoadGroups.size()) continue;  // a loader cleared the list
        LoadGroups[i].Time -= elapseSeconds;
        if (LoadGroups[i].Time > 0) continue;
        // Moved out and erased before the call: a loader may call AddAdLoader, which can
        // reallocate the vector under a running entry.
        auto loader = std::move(LoadGroups[i].Loader);
        LoadGroups.erase(LoadGroups.begin() + static_cast<std::ptrdiff_t>(i));
        if (loader) RunLogged("Ad loader", loader);
    }

    // Drained last, so actions that a loader posts above still run in this frame.
    ThreadedCallback::ImplementRewardCallBack();
}

bool AdsLogic::StartGateOpen(int startValue) {
    const auto& s = Info();
    if (!s.preinstalled) return true;
    // In this mode the start value means minutes of play, not a level: 5 opens the gate at 300
    // seconds.
    if (s.adsStartModel) return !(static_cast<double>(_gameTime) < static_cast<double>(startValue) * 60.0);
    return !(_curLevel < startValue);
}

bool AdsLogic::PreinstallInterstitialLogic() {
    return StartGateOpen(Info().interstitialAdsStartLevel);
}

bool AdsLogic::PreinstallAppOpenLogic() {
    return StartGateOpen(Info().appOpenAdsStartLevel);
}

bool AdsLogic::PreinstallBannerLogic() {
    return StartGateOpen(Info().bannerAdsStartLevel);
}

int AdsLogic::InterstitialCd() {
    const auto& s = Info();
    // With the defaults, level 14 waits 90 seconds and level 15 waits 30.
    if (s.preinstalledSp && _curLevel < s.interstitialAdsSecondLevel) return s.freshmanInterAdsCd;
    return s.interstitialAdsCd;
}

bool AdsLogic::InterstitialCheck() {
    if (!PreinstallInterstitialLogic()) return false;
    // Strictly greater, so a timer at exactly 30.0 fails a cool-down of 30. A refusal here or at
    // the gate leaves the timer running.
    if (!(_interstitialAdsCd > static_cast<float>(InterstitialCd()))) return false;
    InterstitialAdsCdReset();
    return true;
}

bool AdsLogic::AppOpenCheck() {
    return PreinstallAppOpenLogic() && !_stopAppOpen;
}

bool AdsLogic::BannerCheck() {
    if (!PreinstallBannerLogic() || !_normalBannerCondition) return false;
    return !Info().preinstalledSp || _preinstallBannerCondition;
}

void AdsLogic::ExperienceProtection(bool setFalse) {
    if (Info().needAppOpenAdsProtection) _stopAppOpen = !setFalse;
}

void AdsLogic::SetReward(std::function<void()> callback, AdsRewardType type) {
    _rewardCallBack = std::move(callback);
    _adsRewardType = type;
}

void AdsLogic::SendReward() {
    if (_adsRewardType != AdsRewardType::Null && _rewardCallBack)
        ThreadedCallback::AddCallback(std::move(_rewardCallBack));
    // A moved-from std::function has an unspecified state; this clear makes HasPendingReward
    // reliably false.
    _rewardCallBack = nullptr;
    _adsRewardType = AdsRewardType::Null;
    InterstitialAdsCdReset();
}

std::string AdsLogic::GetRewardType() {
    return ToString(_adsRewardType.load());
}

void AdsLogic::AddAdLoader(int time, std::function<void()> callback) {
    LoadGroups.push_back({std::move(callback), static_cast<float>(time)});
}

void AdsLogic::InterstitialAdsCdReset() {
    _interstitialAdsCd = 0;
    ForceInterstitialHelper::ResetCountDown();
}

void AdsLogic::GameTimeSaver() {
    AdsStore::SaveGameTime(_gameTime);
}

// Leaves the ThreadedCallback queue alone, which has its own reset.
void AdsLogic::ResetForTests() {
    _adsInfo.reset();
    _gameTime = 0;
    _curLevel = 0;
    _stopAppOpen = false;
    _normalBannerCondition = false;
    _preinstallBannerCondition = true;
    _rewardCallBack = nullptr;
    _adsRewardType = AdsRewardType::Null;
    _interstitialAdsCd = 0;
    LoadGroups.clear();
}

}  // namespace SDPackage

#pragma once
// The pacing rules: play clock, interstitial timer, start gates of preinstalled builds, app-open block,
// banner conditions, the pending reward and delayed ad loaders; and the one queue other threads use to reach
// the main thread.
//
// Only ThreadedCallback::AddCallback and AdsLogic::GetRewardType may be called off the main thread.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "sdk/Ads/AdsInfoSetting.h"
#include "sdk/Ads/AdsPlatform.h"

namespace SDPackage {

class ThreadedCallback {
public:
    // Any thread: the action runs on the main thread in the next drain, in posting order.
    static void AddCallback(std::function<void()> callback);
    // Main thread: runs every action posted before the call, outside the lock. A throwing action is logged
    // and the rest still run; actions posted meanwhile wait for the next drain.
    static void ImplementRewardCallBack();
    static size_t Pending();
    static void ResetForTests();

private:
    static inline std::mutex lockObject;
    static inline std::vector<std::function<void()>> callbackQueue;
};

class AdsLogic {
public:
    struct LoadGroup {
        std::function<void()> Loader;
        float Time = 0;
    };

    static void OnInit(std::shared_ptr<AdsInfoSetting> setting);
    // Once per frame with the scaled frame time: clock, timer, due loaders, then the main-thread queue.
    static void OnUpdate(float elapseSeconds);

    // Passing counts as the interstitial: the timer restarts whether or not an ad is then shown.
    static bool InterstitialCheck();
    static bool AppOpenCheck();
    static bool BannerCheck();
    static bool PreinstallInterstitialLogic();
    static bool PreinstallAppOpenLogic();
    static bool PreinstallBannerLogic();
    static int InterstitialCd();
    static float GetCurrentInterTimer() { return _interstitialAdsCd; }
    // false blocks app-open ads, true unblocks them; only while the setting asks for protection.
    static void ExperienceProtection(bool setFalse);

    static void SetReward(std::function<void()> callback, AdsRewardType type);
    // Hands the pending callback to the main-thread queue (when there is one and its type is not Null),
    // clears it and restarts the interstitial timer.
    static void SendReward();
    // Any thread.
    static std::string GetRewardType();

    // Runs `callback` on the main thread after `time` seconds of scaled time.
    static void AddAdLoader(int time, std::function<void()> callback);
    static void InterstitialAdsCdReset();
    static void GameTimeSaver();

    static void SetLevel(int level) { _curLevel = level; }
    static void NormalBannerCondition(bool on) { _normalBannerCondition = on; }
    static void PreinstallBannerCondition(bool on) { _preinstallBannerCondition = on; }

    // Read-only views for the overlay and tests.
    static float GameTime() { return _gameTime; }
    static int CurrentLevel() { return _curLevel; }
    static bool AppOpenStopped() { return _stopAppOpen; }
    static bool HasPendingReward() { return static_cast<bool>(_rewardCallBack); }
    static size_t LoaderCount() { return LoadGroups.size(); }

    static void ResetForTests();

private:
    static const AdsInfoSetting& Info();
    static bool StartGateOpen(int startValue);

    static inline std::shared_ptr<AdsInfoSetting> _adsInfo;
    static inline float _gameTime = 0;
    static inline int _curLevel = 0;
    static inline bool _stopAppOpen = false;
    static inline bool _normalBannerCondition = false;
    static inline bool _preinstallBannerCondition = true;
    static inline std::function<void()> _rewardCallBack;
    // Written on the main thread, read by SDK threads for their analytics.
    static inline std::atomic<AdsRewardType> _adsRewardType{AdsRewardType::Null};
    static inline float _interstitialAdsCd = 0;
    static inline std::vector<LoadGroup> LoadGroups;
};

}  // namespace SDPackage

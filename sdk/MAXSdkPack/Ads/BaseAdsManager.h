#pragma once
// The base of an earlier ad manager, kept beside the ad facade: remote-config pacing values, a pause helper
// on the time scale, and a forced-interstitial countdown whose last five seconds show on the scene's
// "CountDown" panel. One registered instance per process, kept across scenes. Main thread only.
//
// Subclasses fill in the empty virtual operations; none exists in this game.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Callback.h"
#include "engine/object/Object.h"
#include "engine/routine/Routine.h"
#include "engine/serialize/Fields.h"

class BaseAdsManager : public engine::Component {
public:
    enum class RewardType : int { Null = 0, GetMoney = 1, DoubleMoney = 2, SkipLevel = 3, Test = 4 };

    static void Describe(engine::Fields<BaseAdsManager>&) {}

    // The registered instance, or null.
    static BaseAdsManager* INSTANCE() { return instance_.get(); }

    static inline float INTER_ADS = 25;
    static inline int START_ADS_LV = 3;
    static inline float AFK_ADS = 30;
    static inline float FORCE_ADS = 180;
    static inline float INTER_ADS_R = 25;
    static inline float AFK_ADS_R = 15;
    static inline float FORCE_ADS_R = 60;
    static inline float INTER_ADS_D = 25;
    static inline float AFK_ADS_D = 15;
    static inline float FORCE_ADS_D = 60;
    static inline std::array<float, 3> defaultData{AFK_ADS_D, FORCE_ADS_D, INTER_ADS_D};
    static inline std::array<float, 3> remoteData{AFK_ADS_R, FORCE_ADS_R, INTER_ADS_R};
    static inline RewardType rewardType = RewardType::Null;

    float originTimeScale = 1;
    // Bound in a scene; the base invokes none of them.
    std::vector<engine::Action<>> onCloseInterstitial;
    // A countdown runs.
    bool crunning = false;

    virtual std::string GaSdkName() { return "admob"; }
    virtual void InitSDK() {}
    virtual void ShowInterstitial() {}
    virtual int ReturnADStartLvl() { return START_ADS_LV; }
    virtual void PlayerRewardAds() {}
    virtual bool RewardedAdsIsReady() { return false; }
    virtual void NotShowOpenAd() {}
    virtual void ShowNormalInterstitial() {}

    // Reads the pacing values from the GameAnalytics remote config. A value that is not a number keeps the
    // current one (logged).
    static void MyOnRemoteConfigsUpdateFunction();
    // The GameAnalytics placement of the pending reward type; empty for Null.
    static std::string GetGAPlacementByRewardType();

    void ShowRewardAds(RewardType rType, std::function<void()> p);
    void StopTime();
    void ResetTime();
    void OnApplicationPauseOnAds(bool isPaused);
    // Starts the countdown unless one runs; each countdown ends in an interstitial and starts the next.
    void showForceInterstitial();
    void stopForceInterstitial();

    // The countdown's view, for the overlay and tests.
    bool countDownShown() const { return countDownShown_; }

    static void ResetForTests();

protected:
    void Awake() override;
    void Start() override;
    void Update() override {}
    void OnDestroy() override;

    std::function<void()> rewardCallback;

private:
    engine::Routine ForceInterstitialCountDown();

    static inline engine::Ref<BaseAdsManager> instance_;
    engine::RoutineHandle ForceInter;
    bool countDownShown_ = false;
    bool warnedNoCountDown_ = false;
};

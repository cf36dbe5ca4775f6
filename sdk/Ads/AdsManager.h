#pragma once
// The ad facade the game calls. One per run, kept across scenes, reached through Instance(); behind it sits
// exactly one ad backend. Main thread only.
#include <functional>
#include <memory>
#include <string>

#include "engine/object/Object.h"
#include "engine/serialize/Fields.h"
#include "sdk/Ads/AdsInfoSetting.h"
#include "sdk/Ads/AdsPlatform.h"
#include "sdk/Ads/IAdsSDK.h"

namespace engine {
struct Scene;
}

class AdsManager : public engine::Component {
public:
    static void Describe(engine::Fields<AdsManager>&) {}

    // The facade, or null before the platform switch attached one.
    static AdsManager* Instance() { return _instance.get(); }

    // Set by the switch before BuildMainSdk.
    AdsPlatform platform = AdsPlatform::Max;
    // "1" until the remote "openAdsPattern" is read; "1" lets a resume show an app-open ad.
    std::string remotConfigState = "1";
    bool isRemoteReady = false;

    // A request only: the backend applies the pacing check.
    void ShowInterstitial();
    // `callback` runs later on the main thread, once, if and only if the backend reports the reward; a type
    // of Null never runs it. `useTicket` is accepted and ignored.
    void ShowReward(AdsRewardType type, std::function<void()> callback, bool useTicket = false);
    void ShowBanner(bool show);
    void PreinstallShowBanner(bool show);
    void ShowAppOpen(bool forceShow);
    bool RewardAdsIsReady();
    // The level the pacing rules' level gates see; also stored under "AdCurrentLevel".
    void SetCurrentLevel(int level);
    void ShowForceInterstitial();
    void StopForceInterstitial();
    void SetPlatform(AdsPlatform newPlatform);
    void LoadAdsSetting();
    void ConfigureAdBridge() {}
    bool IsAbTestModeSpecialOpen() const { return _abTestMode == 0; }

    // Builds the backend for `platform` and initialises it.
    void BuildMainSdk();
    // Applies the remote cool-downs and start levels, sends custom dimension 01, reads "openAdsPattern" once
    // the configs are ready. Also run on every remote-configs-updated event.
    void OnRemoteConfigsUpdate();

    SDPackage::IAdsSDK* mainAdsSDK() const { return _mainAdsSDK.get(); }
    const std::shared_ptr<SDPackage::AdsInfoSetting>& adsInfoSetting() const { return _adsInfoSetting; }
    // False for a facade attached while another one is the Instance: it stays idle.
    bool isActiveFacade() const { return active_; }

    // Gives the partner tracker the app's package name during set-up; a throw is logged and set-up goes on.
    static inline std::function<void(const std::string& packageName)> partnerTrackerSetup;

    // Builds the backend of a platform that has its own class (the analytics package registers the AdMob
    // backend here); unset or null: the platforms' built-in choice.
    using BackendFactory = std::function<std::unique_ptr<SDPackage::IAdsSDK>(
        AdsPlatform, const std::shared_ptr<SDPackage::AdsInfoSetting>&)>;
    static inline BackendFactory backendFactory;

    // Whole number as C# reads it: optional blanks and sign, no fraction, within int range.
    static bool TryParseInt(const std::string& text, int& out);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    void OnFirstSceneLoad(engine::Scene& scene);
    void ReadOpenAdsPattern();

    static inline engine::Ref<AdsManager> _instance;
    std::unique_ptr<SDPackage::IAdsSDK> _mainAdsSDK;
    std::shared_ptr<SDPackage::AdsInfoSetting> _adsInfoSetting;
    int _abTestMode = 1;
    bool active_ = false;
    bool waitingFirstScene_ = false;
    int remoteConfigsSubscription_ = 0;
};

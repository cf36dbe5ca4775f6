#pragma once
// The developer overlay: a panel with the ad timers, cool-downs and provider, test buttons for the ad layer,
// the frames-per-second switch, and the test backend's placeholder ads (templates "Banner" and
// "FullScreen"). One per process, kept across scene loads. Main thread only.
//
// Its buttons are found by name under the overlay and bound when it starts: "DebugButton" and
// "CloseDebugPanel" (OnClickDebugPanel), "RewardTest" (ShowReward), "ForceTest" (Test), "InterTest"
// (TestInterstitial), "FpsSwitch" (OnClickFps), "InspectorTest" (AddLevel).
#include <string>

#include "engine/object/Object.h"
#include "engine/serialize/Fields.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "sdk/Ads/AdsPlatform.h"
#include "sdk/Ads/TestAdsSdk.h"

namespace SDPackage {

class DebugManager : public engine::Component, public TestAdsView {
public:
    static void Describe(engine::Fields<DebugManager>& f) {
        f.Add("debugPanel", &DebugManager::debugPanel)
            .Add("fps", &DebugManager::fps)
            .Add("button", &DebugManager::button)
            .Add("AdsProvider", &DebugManager::AdsProvider)
            .Add("reward", &DebugManager::reward)
            .Add("level", &DebugManager::level);
    }

    static constexpr const char* kBannerTemplate = "Banner";
    static constexpr const char* kFullScreenTemplate = "FullScreen";

    // The live overlay, or null.
    static DebugManager* Instance() { return _instance.get(); }

    engine::Ref<engine::Object> debugPanel;
    engine::Ref<engine::Object> fps;
    engine::Ref<engine::Object> button;
    int forceCd = 0;
    int interCd = 0;
    engine::Ref<engine::ui::Text> forceTimeText, interTimeText, forceCdText, interCdText;
    engine::Ref<engine::ui::Text> AdsProvider;
    engine::Ref<engine::ui::Text> reward;
    engine::Ref<engine::ui::Text> level;
    float interTime = 0;
    float forceTime = 0;
    engine::Ref<engine::Object> _banner;
    engine::Ref<engine::Object> _fullScreen;

    void OnClickDebugPanel();
    void OnClickFps();
    void ShowReward();
    void Test();
    void TestInterstitial();
    void AddLevel();

    void ShowTestBanner(bool show) override;
    void ShowTestInterstitial() override { OpenFullScreen(1); }
    void ShowTestReward() override { OpenFullScreen(2); }
    void ShowTestAppOpen() override { OpenFullScreen(3); }

    // One decimal, as the panel shows the timers.
    static std::string F1(float value);
    // The panel's name for a platform; empty for platforms it leaves unnamed.
    static std::string ProviderName(AdsPlatform platform);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OpenFullScreen(int type);
    void Bind(const char* buttonName, void (DebugManager::*handler)());
    void RewardArrived();

    static inline engine::Ref<DebugManager> _instance;
    bool owner_ = false;
};

// The full-screen placeholder of the template "FullScreen".
class TestFullScreen : public engine::Component {
public:
    static void Describe(engine::Fields<TestFullScreen>& f) {
        f.Add("hint", &TestFullScreen::hint)
            .Add("reward", &TestFullScreen::reward)
            .Add("close", &TestFullScreen::close);
    }

    engine::Ref<engine::ui::Text> hint;
    engine::Ref<engine::ui::Button> reward;
    engine::Ref<engine::ui::Button> close;

    // 1 interstitial, 2 reward, 3 app-open; any other type leaves the text.
    void SetText(int type);
    // Shows the reward button; pressing it grants the pending reward.
    void OpenReward();
    void CloseBtn();

protected:
    void OnEnable() override;
};

// The banner placeholder of the template "Banner": a strip 1/6.4 of the canvas width high.
class TestBanner : public engine::Component {
public:
    static void Describe(engine::Fields<TestBanner>&) {}

protected:
    void Start() override;
};

}  // namespace SDPackage

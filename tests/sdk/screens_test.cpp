/*
 * Runs the loading scene and the objects around it frame by frame and checks what a player or
 * tester would notice. Launch() brings the loading scene up to the point where the AdsManager
 * facade exists, and most tests build on it. They cover the single debug overlay, the clock that
 * the consent question stops, a rewarded button that checks itself for readiness, and a test
 * screen whose buttons go through the facade. Results are read from component state, from captured
 * log lines and from the trace of Java calls.
 */
#include <gtest/gtest.h>

#include "LoadingFixture.h"
#include "sdk/OverSeasAd/AdsTest.h"
#include "sdk/OverSeasAd/GlobalProperties.h"
#include "sdk/Utility/RewardedAdsButtonSelfCheck.h"

using namespace SDPackage;
using sdktest::CountExact;

namespace {

class Screens : public sdktest::LoadingTest {
protected:
    // Scene 0 decided for the AdMob variant; stays on the bar for a while.
    void Launch() {
        ConfigureAnalytics(GlobalProperties::targetId, "ctrl", nlohmann::ordered_json::object(), 0.2);
        AdsInfoSetting s;
        s.appOpenAdsProtectionCd = 60;
        StartLoading(s);
        RunSeconds(0.5);
        ASSERT_NE(AdsManager::Instance(), nullptr);
    }
};

TEST_F(Screens, LoadingTheFirstSceneAgainKeepsTheOneOverlay) {
    Launch();
    DebugManager* first = DebugManager::Instance();
    ASSERT_NE(first, nullptr);
    engine::SceneManager::LoadScene(0);
    RunFrames(3);
    EXPECT_EQ(DebugManager::Instance(), first);
    EXPECT_EQ(TestAdsView::Current(), first);
    int overlays = 0;
    // Find returns one object by name, so each hit is renamed to let the next search move on.
    // Without the rename the loop would find the same object forever.
    for (engine::Object* o = engine::Object::Find("DebugManager"); o != nullptr;) {
        ++overlays;
        o->SetName("counted");
        o = engine::Object::Find("DebugManager");
    }
    EXPECT_EQ(overlays, 1);
}

TEST_F(Screens, LeavingTheSceneWithTheConsentQuestionOpenUnfreezesTime) {
    AdsInfoSetting s;
    s.preinstalled = true;
    StartLoading(s);
    // After 2.1 seconds the consent question is open and has set the time scale to 0, which is the
    // state the scene change has to undo.
    RunSeconds(2.1);
    ASSERT_EQ(engine::Time::timeScale(), 0.0f);
    engine::SceneManager::LoadScene(1);
    RunFrames(2);
    EXPECT_EQ(ActiveScene(), "StandIn");
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    // Leaving the scene does not count as an answer: no consent value is stored.
    EXPECT_FALSE(engine::Settings::HasKey(LoadingProgress::kConsentKey));
}

TEST_F(Screens, RewardedButtonIsUsableOnlyWhileARewardedAdIsReadyAndChecksEveryTwoSeconds) {
    // Builds a complete button. The self-check is added last, when the Button it works on is
    // already on the object.
    auto make = [](const char* name) {
        engine::Object* o = engine::Object::Create(name);
        o->AddComponent<engine::ui::RectTransform>();
        o->AddComponent<engine::ui::Image>();
        auto* b = o->AddComponent<engine::ui::Button>();
        o->AddComponent<RewardedAdsButtonSelfCheck>();
        return b;
    };
    // No facade yet: unusable.
    UseSetting();
    engine::ui::Button* early = make("Early");
    engine::DontDestroyOnLoad(&early->gameObject());  // it has to outlive the launch's scene change
    RunFrames(1);
    EXPECT_FALSE(early->interactable);

    Launch();  // the test backend is always ready
    engine::ui::Button* late = make("Late");
    RunFrames(1);
    EXPECT_TRUE(late->interactable);
    EXPECT_FALSE(early->interactable);  // waits for its next check
    // The extra 0.05 seconds puts the run just past the two-second interval, so the check that was
    // due has happened.
    RunSeconds(2.05);
    EXPECT_TRUE(early->interactable);

    // Time stopped: no checks.
    late->interactable = false;
    engine::Time::SetTimeScale(0);
    RunSeconds(3);
    EXPECT_FALSE(late->interactable);
    engine::Time::SetTimeScale(1);
    RunSeconds(2.05);
    EXPECT_TRUE(late->interactable);

    engine::LogCapture log;
    engine::Object* bare = engine::Object::Create("NoButton");
    bare->AddComponent<RewardedAdsButtonSelfCheck>();
    RunFrames(4);
    // At least three messages within four frames: without a Button the component keeps reporting
    // instead of waiting two seconds between checks.
    EXPECT_GE(CountExact(log, "_adButton not detected."), 3);
}

TEST_F(Screens, AdTestScreenDrivesTheFacadeAndOpensTheBridgesDebugPanel) {
    Launch();
    engine::Object* host = engine::Object::Create("AdsTestScreen");
    auto* screen = host->AddComponent<AdsTest>();
    RunFrames(1);
    engine::LogCapture log;

    screen->ShoMediation();
    auto calls = trace.Find("java", "com.corvanta.admob.overseasadsbridge.OverSeasAdsManager.OpenDebugPlane");
    EXPECT_EQ(calls.size(), 1u);
    screen->ShowInterstitial();
    EXPECT_EQ(CountExact(log, "InterstitialAdActivity  ShowInterstitial  SDKSwitcher (AdsManager)"), 1);
    screen->ShowOpenApp();
    EXPECT_EQ(CountExact(log, "AppOpenAdActivity  Show Open App"), 1);
    EXPECT_EQ(CountExact(log, "AppOpenAdActivity  SDKSwitcher (AdsManager)"), 1);
    // The activity is taken away only now, so the first panel call ran with one and the second
    // runs without. The trace is not cleared in between, which is why the count below is 2.
    ASSERT_TRUE(platform::Platform::Configure({{"activityMissing", true}}));
    screen->ShoMediation();
    EXPECT_TRUE(log.Contains("currentActivity is null"));
    EXPECT_EQ(
        trace.Find("java", "com.corvanta.admob.overseasadsbridge.OverSeasAdsManager.OpenDebugPlane").size(),
        2u);  // the call goes on with a null activity

    AdsInfoSetting& s = *AdsInfoBase::Setting();
    // Setting() hands out the shared settings object, so this change reaches the code behind
    // ShowBanner. The default start level is 6; 0 lets the banner show at any level.
    s.bannerAdsStartLevel = 0;
    screen->ShowBanner();
    EXPECT_EQ(CountExact(log, "AppOpenAdActivity  ShowBanner"), 1);
    EXPECT_TRUE(DebugManager::Instance()->_banner);
}

}  // namespace

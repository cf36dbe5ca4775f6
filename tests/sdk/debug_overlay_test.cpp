#include <gtest/gtest.h>

#include <cstdlib>

#include "LoadingFixture.h"
#include "platform/Platform.h"
#include "sdk/OverSeasAd/GlobalProperties.h"
#include "sdk/Scripts/FPS.h"
#include "support/SceneFixtures.h"

using namespace SDPackage;

namespace {

class DebugOverlay : public sdktest::LoadingTest {
protected:
    // The first scene of a development or release build, decided for `variant` of the ad-platform test.
    void Launch(bool development, const std::string& variant = "ctrl") {
        engine::AppConfig app;
        app.dataDir = (TempDir() / "data").string();
        app.developmentBuild = development;
        engine::Application::Configure(app);
        ConfigureAnalytics(GlobalProperties::targetId, variant, nlohmann::ordered_json::object(), 0.2);
        AdsInfoSetting s;
        s.appOpenAdsProtectionCd = 30;  // stay in the first scene
        StartLoading(s);
        RunSeconds(0.5);
        ASSERT_NE(AdsManager::Instance(), nullptr);
        ASSERT_NE(DebugManager::Instance(), nullptr);
    }
    static float Number(const std::string& path) { return std::strtof(TextOf(path).c_str(), nullptr); }
    static constexpr const char* kPanel = "DebugManager/DebugPanel";
};

TEST_F(DebugOverlay, TimersShowTheInterstitialTimerAndTheForcedCountdownWithOneDecimal) {
    Launch(false);
    const std::string inter = std::string(kPanel) + "/Timers/InterTime";
    const std::string force = std::string(kPanel) + "/Timers/ForceTime";
    EXPECT_EQ(TextOf(inter), DebugManager::F1(AdsLogic::GetCurrentInterTimer()));
    float before = Number(inter);
    RunSeconds(1.0);
    EXPECT_EQ(TextOf(inter), DebugManager::F1(AdsLogic::GetCurrentInterTimer()));
    EXPECT_NEAR(Number(inter) - before, 1.0f, 0.11f);
    EXPECT_EQ(TextOf(force), "0.0");  // not started

    ForceInterstitialHelper::StartCountDown();
    RunFrames(1);
    EXPECT_NEAR(Number(force), 60.0f, 0.05f);
    RunSeconds(2.0);
    EXPECT_NEAR(Number(force), 58.0f, 0.11f);
    // Read in the overlay's update: at most one frame behind the countdown's own.
    EXPECT_NEAR(DebugManager::Instance()->forceTime, ForceInterstitialHelper::GetTimer(), 1.0f / 90 + 1e-4f);
    // Stopped: the timer and its text keep their value.
    ForceInterstitialHelper::StopCountDown();
    std::string stopped = TextOf(force);
    RunSeconds(1.0);
    EXPECT_EQ(TextOf(force), stopped);

    for (auto [value, text] : std::vector<std::pair<float, const char*>>{
             {0, "0.0"}, {12.345f, "12.3"}, {59.96f, "60.0"}, {-0.4f, "-0.4"}})
        EXPECT_EQ(DebugManager::F1(value), text);
}

TEST_F(DebugOverlay, OnlyDevelopmentBuildsShowTheOpeningButton) {
    Launch(false);
    EXPECT_FALSE(Active("DebugManager/DebugButton"));
    Relaunch();
    Launch(true);
    EXPECT_TRUE(Active("DebugManager/DebugButton"));
    EXPECT_FALSE(Active(kPanel));
}

TEST_F(DebugOverlay, PanelOpensWithCoolDownsAndProviderAndClosesAgain) {
    struct Case {
        const char* variant;
        const char* provider;
    };
    for (const Case& c : {Case{"ctrl", "Admob"}, Case{"1", "Test"}}) {  // the overseas SDK keeps the text
        SCOPED_TRACE(c.variant);
        Relaunch();
        Launch(true, c.variant);
        TapOn("DebugManager/DebugButton");
        ASSERT_TRUE(Active(kPanel));
        EXPECT_EQ(TextOf(std::string(kPanel) + "/Timers/ForceCd"), "60");
        EXPECT_EQ(TextOf(std::string(kPanel) + "/Timers/InterCd"),
                  std::to_string(AdsLogic::InterstitialCd()));
        EXPECT_EQ(TextOf(std::string(kPanel) + "/Provider"), c.provider);
        TapOn(std::string(kPanel) + "/CloseDebugPanel");
        EXPECT_FALSE(Active(kPanel));
        TapOn("DebugManager/DebugButton");
        EXPECT_TRUE(Active(kPanel));
        TapOn("DebugManager/DebugButton");
        EXPECT_FALSE(Active(kPanel));
    }
}

TEST_F(DebugOverlay,
       TestRewardOpensThePlaceholderWhoseButtonGrantsOneRewardAndTheLabelTurnsYellowForFourSeconds) {
    Launch(true);
    TapOn("DebugManager/DebugButton");
    TapOn(std::string(kPanel) + "/RewardTest");
    DebugManager* overlay = DebugManager::Instance();
    ASSERT_TRUE(overlay->_fullScreen);
    EXPECT_EQ(TextOf("DebugManager/FullScreen/Hint"), "This is a test Reward");
    ASSERT_TRUE(Active("DebugManager/FullScreen/Reward"));
    EXPECT_TRUE(AdsLogic::HasPendingReward());
    // A second request while it is open makes no second panel.
    overlay->ShowTestInterstitial();
    EXPECT_EQ(engine::Object::Find("DebugManager")->transform().childCount(), 5);

    auto* label = Get<engine::ui::Text>(std::string(kPanel) + "/RewardText");
    ASSERT_NE(label, nullptr);
    TapOn("DebugManager/FullScreen/Reward");
    RunFrames(1);
    const engine::Color yellow{1, 235.0f / 255.0f, 4.0f / 255.0f, 1};
    EXPECT_TRUE(testsupport::Near(label->color, yellow, 0.01f));
    EXPECT_FALSE(AdsLogic::HasPendingReward());
    TapOn("DebugManager/FullScreen/Reward");  // nothing pending any more
    RunSeconds(3.8);
    EXPECT_TRUE(testsupport::Near(label->color, yellow, 0.01f));
    RunSeconds(0.3);
    EXPECT_TRUE(testsupport::Near(label->color, engine::Color::White(), 0.01f));

    // The placeholder stays until its close button.
    EXPECT_TRUE(overlay->_fullScreen);
    TapOn("DebugManager/FullScreen/Close");
    EXPECT_FALSE(overlay->_fullScreen);
    overlay->ShowTestAppOpen();
    ASSERT_TRUE(overlay->_fullScreen);
    EXPECT_EQ(TextOf("DebugManager/FullScreen/Hint"), "This is a test AppOpen");
    EXPECT_FALSE(Active("DebugManager/FullScreen/Reward"));
}

TEST_F(DebugOverlay, FpsSwitchOpensTheInspectorAndTogglesTheFrameRateText) {
    engine::LogCapture log;
    Launch(true);
    TapOn("DebugManager/DebugButton");
    TapOn(std::string(kPanel) + "/FpsSwitch");
    ASSERT_TRUE(Active("DebugManager/FPS"));
    EXPECT_EQ(TextOf("DebugManager/FPS"), "FPS:15.00");
    RunSeconds(1.1);
    EXPECT_EQ(TextOf("DebugManager/FPS"), "FPS:90.00");  // headless frames are 1/90 s
    platform::Platform::WaitIdle();
    // The ad SDK is not started by the test backend: the inspector closes with its error.
    EXPECT_TRUE(log.Contains("OpenAdInspector "));
    EXPECT_TRUE(log.Contains("not initialized"));
    TapOn(std::string(kPanel) + "/FpsSwitch");
    EXPECT_FALSE(Active("DebugManager/FPS"));

    EXPECT_EQ(FPS::Format(15), "FPS:15.00");
    EXPECT_EQ(FPS::Format(59.996f), "FPS:60.00");
}

}  // namespace

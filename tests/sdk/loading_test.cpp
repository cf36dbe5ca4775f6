/*
 * Takes the loading screen from launch to the game scene and checks what the player sees on the
 * way: the bar and its percent, the splash, the consent dialog, and the ad set-up chosen while the
 * bar runs. A test prepares settings and analytics first, then calls StartLoading, moves time on
 * by frames or seconds, and reads objects back by their scene path. Consent answers outlive a
 * Relaunch while the running scene does not, so tests with several cases relaunch for each one,
 * and the consent test also wipes the stored settings between its buttons.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "LoadingFixture.h"
#include "sdk/Ads/OverseasAdsSdk.h"
#include "sdk/OverSeasAd/GlobalProperties.h"

using namespace SDPackage;
using sdktest::CountExact;

namespace {

class LoadingScreen : public sdktest::LoadingTest {
protected:
    // Searches anew on each call instead of keeping a pointer, because the component may go away
    // with the loading scene. Tests check for null before they read its fields.
    LoadingProgress* Screen() { return engine::FindObjectOfType<LoadingProgress>(); }
    // Reads the file on disk, not the settings in memory, so it shows whether a save took place.
    // If the file can't be opened, the result is an empty string and a search in it finds nothing.
    std::string StoredSettingsFile() {
        std::ifstream in(std::filesystem::path(engine::Application::persistentDataPath()) / "settings.json");
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // Changes the one flag and leaves the rest at its defaults, including the protection time that
    // the consent test waits out after the answer.
    static AdsInfoSetting Preinstalled() {
        AdsInfoSetting s;
        s.preinstalled = true;
        return s;
    }
};

// These lengths can't be divided into steps. NaN needs its own case because each ordered
// comparison with it is false: a test such as "time <= 0" would let it through.
TEST_F(LoadingScreen, ProtectionTimeOfZeroNegativeOrNotANumberFillsTheBarAtOnceAndTheGameSceneFollows) {
    struct Case {
        const char* name;
        float protection;
    };
    for (const Case& c : {Case{"zero", 0.0f}, Case{"negative", -3.0f},
                          Case{"not a number", std::numeric_limits<float>::quiet_NaN()}}) {
        SCOPED_TRACE(c.name);
        // The case before ended in the StandIn scene; without a new launch the check for "Loading"
        // below would fail.
        Relaunch();
        AdsInfoSetting s;
        s.appOpenAdsProtectionCd = c.protection;
        StartLoading(s);
        ASSERT_EQ(ActiveScene(), "Loading");
        RunFrames(1);  // the screen's start: the first bar step runs at once
        ASSERT_NE(Screen(), nullptr);
        EXPECT_TRUE(Screen()->isNext);
        EXPECT_FLOAT_EQ(Get<engine::ui::Image>("LoadingCanvas/Bar/Fill")->fillAmount, 1.0f);
        EXPECT_EQ(TextOf("LoadingCanvas/Num"), "Loading 100%");
        // A full bar only permits the switch; activating the scene takes further frames.
        RunFrames(3);
        EXPECT_EQ(ActiveScene(), "StandIn");
        EXPECT_NE(engine::Object::Find("GameMarker"), nullptr);
        // The overlay and the switch live on in the game scene.
        EXPECT_NE(DebugManager::Instance(), nullptr);
        EXPECT_NE(engine::FindObjectOfType<SDKSwitcher>(), nullptr);
    }
}

TEST_F(LoadingScreen, BarRunsOverTheProtectionTimeAndTheLoadWaitsForIt) {
    AdsInfoSetting s;
    s.appOpenAdsProtectionCd = 5.0f;
    StartLoading(s);
    RunFrames(1);
    EXPECT_EQ(TextOf("LoadingCanvas/Num"), "Loading 0%");
    // 2.5 s of 5 s is half. The summed frame times may end just below that, so 49 and 50 are both
    // accepted.
    RunSeconds(2.5);
    std::string half = TextOf("LoadingCanvas/Num");
    EXPECT_TRUE(half == "Loading 49%" || half == "Loading 50%") << half;
    EXPECT_NEAR(Get<engine::ui::Image>("LoadingCanvas/Bar/Fill")->fillAmount, 0.5f, 0.02f);
    ASSERT_NE(Screen(), nullptr);
    EXPECT_FLOAT_EQ(Screen()->loadNeedTime, 5.0f);
    // The scene is read and held back at 0.9 until the bar is full.
    ASSERT_TRUE(Screen()->loadOperation());
    EXPECT_GE(Screen()->loadOperation()->progress, 0.9f);
    EXPECT_FALSE(Screen()->loadOperation()->isDone);
    EXPECT_FALSE(Screen()->loadOperation()->allowSceneActivation);

    // About 2.5 s of the bar remain. The limit of 4 s ends the loop if the bar never fills, and
    // the checks after it then report the failure.
    float started = engine::Time::time();
    while (Screen() != nullptr && !Screen()->isNext && engine::Time::time() - started < 4)
        RunFrames(1);
    ASSERT_NE(Screen(), nullptr);
    EXPECT_TRUE(Screen()->isNext);
    EXPECT_EQ(TextOf("LoadingCanvas/Num"), "Loading 100%");
    // The last frame may carry the timer past 5; 0.03 s leaves room for a little over two frames
    // at 90 a second.
    EXPECT_NEAR(Screen()->timer, 5.0f, 0.03f);
    EXPECT_EQ(ActiveScene(), "Loading");
    RunFrames(2);
    EXPECT_EQ(ActiveScene(), "StandIn");
}

TEST_F(LoadingScreen, WithoutPreinstallNoSplashNoDialogAndConsentIsNeverTouched) {
    engine::LogCapture log;
    StartLoading();
    // 5 * 90 + 10 = 460 frames: five seconds at 90 frames a second and ten to spare. Checking
    // after each frame catches an object that appears for a single frame, which a check at the end
    // would miss.
    for (int i = 0; i < 5 * 90 + 10 && ActiveScene() == "Loading"; ++i) {
        RunFrames(1);
        ASSERT_FALSE(Active("LoadingCanvas/Splash"));
        ASSERT_FALSE(Active("LoadingCanvas/Privacy"));
        ASSERT_FALSE(Active("LoadingCanvas/ConsentNote"));  // gameStart stays as placed
        ASSERT_EQ(engine::Time::timeScale(), 1.0f);
    }
    EXPECT_EQ(ActiveScene(), "StandIn");
    // The key must be absent, not merely 0, since a stored 0 would mean the consent code had run.
    // The log line "0", which a first preinstalled run writes once, must be missing for the same
    // reason.
    EXPECT_FALSE(engine::Settings::HasKey(LoadingProgress::kConsentKey));
    EXPECT_EQ(CountExact(log, "0"), 0);
}

TEST_F(LoadingScreen, FirstPreinstalledRunAsksOnceLinksOpenAndTheAnswerIsKeptForLaterRuns) {
    struct Case {
        const char* button;
        int stored;
    };
    for (const Case& c : {Case{"Accept", 1}, Case{"NoThanks", 2}}) {
        SCOPED_TRACE(c.button);
        Relaunch();
        // Settings survive Relaunch, so the answer stored for "Accept" would keep the dialog from
        // appearing in the "NoThanks" case.
        engine::Settings::DeleteAll();
        engine::LogCapture log;
        StartLoading(Preinstalled());
        // Looks at 1.5 s and again at 2.1 s, on either side of the splash's end.
        RunSeconds(1.5);
        EXPECT_TRUE(Active("LoadingCanvas/Splash"));
        EXPECT_FALSE(Active("LoadingCanvas/Privacy"));
        EXPECT_EQ(TextOf("LoadingCanvas/Num"), "0%");
        RunSeconds(0.6);
        // Splash over: the dialog stops scaled time; the bar stands at its first step.
        EXPECT_FALSE(Active("LoadingCanvas/Splash"));
        ASSERT_TRUE(Active("LoadingCanvas/Privacy"));
        EXPECT_EQ(engine::Time::timeScale(), 0.0f);
        EXPECT_EQ(CountExact(log, "0"), 1);  // the stored answer, logged
        // Six seconds is longer than the bar needs, so an unchanged 0% shows that the bar follows
        // scaled time, which the dialog has stopped.
        RunSeconds(6);
        EXPECT_EQ(TextOf("LoadingCanvas/Num"), "Loading 0%");
        EXPECT_EQ(ActiveScene(), "Loading");
        EXPECT_FALSE(Active("LoadingCanvas/ConsentNote"));

        // The links of the dialog's text open their urls; the words between them open nothing.
        const std::string body = "LoadingCanvas/Privacy/Panel/Body";
        engine::Vec2 privacy = LinkPoint(body, "https://penroad.example.com/privacy");
        engine::Vec2 terms = LinkPoint(body, "https://penroad.example.com/terms");
        ASSERT_GE(privacy.x, 0);
        ASSERT_GE(terms.x, 0);
        engine::Rect bodyRect = Get<engine::ui::RectTransform>(body)->screenRect();
        engine::Vec2 plain{bodyRect.x + 10, bodyRect.y + 10};
        // Makes sure that the point really has no link under it; otherwise the empty list after
        // the tap would prove nothing.
        ASSERT_FALSE(Get<engine::ui::Text>(body)->LinkAt(plain).has_value());
        Tap(plain);
        EXPECT_TRUE(opened.empty());
        Tap(privacy);
        Tap(terms);
        EXPECT_EQ(opened, (std::vector<std::string>{"https://penroad.example.com/privacy",
                                                    "https://penroad.example.com/terms"}));
        EXPECT_TRUE(Active("LoadingCanvas/Privacy"));  // a link is no answer

        TapOn(std::string("LoadingCanvas/Privacy/Panel/") + c.button);
        EXPECT_EQ(engine::Settings::GetInt(LoadingProgress::kConsentKey), c.stored);
        EXPECT_NE(StoredSettingsFile().find("Consent"), std::string::npos);  // saved at once
        EXPECT_FALSE(Active("LoadingCanvas/Privacy"));
        EXPECT_TRUE(Active("LoadingCanvas/ConsentNote"));
        EXPECT_EQ(engine::Time::timeScale(), 1.0f);
        // The bar's time starts with the answer, not with the launch, so the full protection time
        // has to pass from here.
        RunSeconds(5.2);
        EXPECT_EQ(ActiveScene(), "StandIn");

        // A later start: splash, then no question; the gameStart objects come alive and the bar runs.
        Relaunch();
        // A second capture, so that only the lines of this later start are counted. The line
        // looked for is the stored answer, 1 or 2.
        engine::LogCapture later;
        StartLoading(Preinstalled());
        RunSeconds(2.1);
        EXPECT_FALSE(Active("LoadingCanvas/Splash"));
        EXPECT_FALSE(Active("LoadingCanvas/Privacy"));
        EXPECT_TRUE(Active("LoadingCanvas/ConsentNote"));
        EXPECT_EQ(engine::Time::timeScale(), 1.0f);
        EXPECT_EQ(CountExact(later, std::to_string(c.stored)), 1);
        RunSeconds(5.1);
        EXPECT_EQ(ActiveScene(), "StandIn");
        EXPECT_EQ(engine::Settings::GetInt(LoadingProgress::kConsentKey), c.stored);
    }
}

TEST_F(LoadingScreen, SwitchInTheFirstSceneDecidesFromTheVariantAndTheBannerFollowsTheGameScene) {
    struct Case {
        const char* id;
        const char* variant;
        bool facade;
        AdsPlatform platform;
    };
    // The target id with "1" gives the overseas backend, with "ctrl" AdMob; another id gives AdMob
    // whatever its variant. The target id with "2" creates no AdsManager at all, so the platform
    // in that row is not compared.
    for (const Case& c : {Case{GlobalProperties::targetId.c_str(), "1", true, AdsPlatform::Overseas},
                          Case{GlobalProperties::targetId.c_str(), "ctrl", true, AdsPlatform::Admob},
                          Case{"other-test", "7", true, AdsPlatform::Admob},
                          Case{GlobalProperties::targetId.c_str(), "2", false, AdsPlatform::Max}}) {
        SCOPED_TRACE(std::string(c.id) + " / " + c.variant);
        Relaunch();
        ConfigureAnalytics(c.id, c.variant, {{"BANNER_START", 0}}, 0.5);
        StartLoading();
        // One second is enough for the configuration to arrive and the choice to be made, yet well
        // short of the bar's end, so the result is seen while the loading scene is still active.
        RunSeconds(1.0);
        EXPECT_EQ(ActiveScene(), "Loading");
        AdsManager* ads = AdsManager::Instance();
        ASSERT_EQ(ads != nullptr, c.facade);
        if (ads != nullptr) {
            EXPECT_EQ(ads->platform, c.platform);
            EXPECT_EQ(dynamic_cast<SDPackage::OverseasAdsSdk*>(ads->mainAdsSDK()) != nullptr,
                      c.platform == AdsPlatform::Overseas);
            EXPECT_EQ(AdsInfoBase::Setting()->bannerAdsStartLevel, 0);
        }
        // The test backend (AdMob's stand-in here) draws on the overlay: no banner before the game scene.
        // The overseas backend draws nothing there.
        const bool overlayBanner = c.facade && c.platform != AdsPlatform::Overseas;
        ASSERT_NE(DebugManager::Instance(), nullptr);
        EXPECT_FALSE(DebugManager::Instance()->_banner);
        RunSeconds(4.2);
        ASSERT_EQ(ActiveScene(), "StandIn");
        RunFrames(1);
        EXPECT_EQ(static_cast<bool>(DebugManager::Instance()->_banner), overlayBanner);
        if (c.facade) {
            // The same pointer as before the scene change: the manager is carried over, not
            // created again.
            EXPECT_EQ(AdsManager::Instance(), ads);
            EXPECT_TRUE(AdsLogic::AppOpenStopped());
        }
        // Without the special preinstall switch the banner's close button stays hidden.
        EXPECT_FALSE(Active("DebugManager/AdsUI/BannerHide"));
    }
}

TEST_F(LoadingScreen, BannerCloseButtonOfSpecialPreinstallsHidesTheBannerForItsCoolDown) {
    // "ctrl" picks the backend that draws its banner on the overlay, which this test needs to see.
    // BANNER_ADS of 3 is the cool-down: the banner is still hidden 2.8 s after the tap and back at
    // 3.1 s.
    ConfigureAnalytics(GlobalProperties::targetId, "ctrl", {{"BANNER_START", 0}, {"BANNER_ADS", 3}}, 0.2);
    AdsInfoSetting s;
    s.preinstalledSp = true;
    // A short bar brings the game scene within the 1.5 s run below.
    s.appOpenAdsProtectionCd = 1.0f;
    StartLoading(s);
    RunSeconds(1.5);
    ASSERT_EQ(ActiveScene(), "StandIn");
    RunFrames(1);
    ASSERT_TRUE(DebugManager::Instance()->_banner);
    ASSERT_TRUE(Active("DebugManager/AdsUI/BannerHide"));
    TapOn("DebugManager/AdsUI/BannerHide");
    EXPECT_FALSE(DebugManager::Instance()->_banner);
    EXPECT_FALSE(Active("DebugManager/AdsUI/BannerHide"));
    RunSeconds(2.8);
    EXPECT_FALSE(DebugManager::Instance()->_banner);
    RunSeconds(0.3);
    EXPECT_TRUE(DebugManager::Instance()->_banner);
    EXPECT_TRUE(Active("DebugManager/AdsUI/BannerHide"));
}

}  // namespace

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "SdkFixture.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/object/Object.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/settings/Settings.h"
#include "sdk/Ads/OverseasAdsSdk.h"
#include "sdk/OverSeasAd/GlobalProperties.h"

using namespace SDPackage;
using engine::LogCapture;
using engine::LogLevel;
using sdktest::CountExact;
using Placeholder = TestAdPlaceholders::FullScreen;

namespace {

class AbDecisionTest : public sdktest::FacadeTest {};

TEST_F(AbDecisionTest, TargetTestAndVariantPickThePlatformOrNoFacade) {
    const std::string target = GlobalProperties::targetId;
    struct Case {
        std::string id, variant;
        bool facade;
        AdsPlatform platform;
        std::vector<std::string> dimensions;
        const char* line;  // expected log line, or nullptr
    };
    const std::vector<Case> cases{
        {target, "1", true, AdsPlatform::Overseas, {"Normal"}, "test Vexa"},
        {target, "ctrl", true, AdsPlatform::Admob, {"Normal"}, "test Admob"},
        {target, "2", false, AdsPlatform::Max, {}, nullptr},
        {"", "", true, AdsPlatform::Admob, {"Admob", "Normal"}, "Remote Dont Have TargetId"},
        {"SomeOtherTest", "1", true, AdsPlatform::Admob, {"Admob", "Normal"}, "Remote Dont Have TargetId"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id + " / " + c.variant);
        Restart();
        LogCapture log;
        SDKSwitcher* sw = MakeSwitcher();
        AdsManager* ads = Decide(c.id, c.variant);
        EXPECT_EQ(sw->_abTestingId, c.id);
        EXPECT_EQ(sw->_abTestingVariantId, c.variant);
        EXPECT_EQ(CountExact(log, " Remote abTestingId " + c.id), 1);
        EXPECT_EQ(CountExact(log, "Remote abTestingVariantId " + c.variant), 1);
        EXPECT_EQ(Dimensions(), c.dimensions);
        if (c.line != nullptr) {
            EXPECT_EQ(CountExact(log, c.line), 1);
        }
        EXPECT_EQ(CountExact(log, "test Admob") + CountExact(log, "test Vexa"), c.facade ? 1 : 0);
        if (!c.facade) {
            EXPECT_EQ(ads, nullptr);
            EXPECT_EQ(switcherObject->GetComponent<AdsManager>(), nullptr);
            RunSeconds(2);
            EXPECT_EQ(AdsManager::Instance(), nullptr);
            continue;
        }
        ASSERT_NE(ads, nullptr);
        EXPECT_EQ(&ads->gameObject(), switcherObject.get());
        EXPECT_EQ(ads->platform, c.platform);
        // The overseas platform has its backend; AdMob's is registered by the analytics package (not
        // here), so it falls back to the test backend.
        if (c.platform == AdsPlatform::Overseas) {
            EXPECT_NE(dynamic_cast<SDPackage::OverseasAdsSdk*>(ads->mainAdsSDK()), nullptr);
        } else {
            EXPECT_NE(dynamic_cast<TestAdsSdk*>(ads->mainAdsSDK()), nullptr);
        }
        EXPECT_EQ(ads->adsInfoSetting(), AdsInfoBase::Setting());
        EXPECT_EQ(CountExact(log, "Initializing AdsManager"), 1);
        EXPECT_EQ(trace.Count("gameanalytics", "Initialize"), 2);  // the switch, then the facade
    }
}

TEST_F(AbDecisionTest, RemoteNumbersReachEveryReaderAndALaterEventMakesNoSecondFacade) {
    AdsManager* ads = Decide(GlobalProperties::targetId, "ctrl",
                             {{"INTER_ADS", "45"},
                              {"BANNER_ADS", " 20 "},
                              {"FRESHMAN_INTER", "4.5"},
                              {"INTER_START", "3"},
                              {"openAdsPattern", "0"}});
    ASSERT_NE(ads, nullptr);
    auto setting = AdsInfoBase::Setting();
    EXPECT_EQ(setting->interstitialAdsCd, 45);
    EXPECT_EQ(setting->bannerShowCd, 20);
    EXPECT_EQ(setting->freshmanInterAdsCd, 90);  // not a whole number
    EXPECT_EQ(setting->interstitialAdsStartLevel, 3);
    EXPECT_EQ(setting->bannerAdsStartLevel, 6);  // absent: the current value
    EXPECT_EQ(AdsLogic::InterstitialCd(), 45);
    EXPECT_EQ(ads->remotConfigState, "0");
    IAdsSDK* backend = ads->mainAdsSDK();

    LogCapture log;
    ASSERT_TRUE(platform::Platform::Configure({{"gameAnalytics", {{"abTestingVariantId", "1"}}}}));
    Push({{"INTER_ADS", "abc"},
          {"BANNER_START", "7"},
          {"APPOPEN_START", "-2"},
          {"INTER_SECOND", "99999999999"},
          {"openAdsPattern", "1"}});
    EXPECT_EQ(setting->interstitialAdsCd, 45);   // "abc" keeps the previous value
    EXPECT_EQ(setting->bannerAdsStartLevel, 7);  // while the other keys still apply
    EXPECT_EQ(setting->appOpenAdsStartLevel, -2);
    EXPECT_EQ(setting->interstitialAdsSecondLevel, 15);
    EXPECT_EQ(setting->bannerShowCd, 20);  // no longer sent: the current value stays
    EXPECT_EQ(engine::FindObjectsOfType<AdsManager>().size(), 1u);
    EXPECT_EQ(AdsManager::Instance(), ads);
    EXPECT_EQ(ads->mainAdsSDK(), backend);
    EXPECT_EQ(ads->platform, AdsPlatform::Admob);
    EXPECT_EQ(log.Count(" Remote abTestingId "), 0);
    EXPECT_EQ(Dimensions(), (std::vector<std::string>{"Normal", "Normal"}));
    EXPECT_EQ(ads->remotConfigState, "0");  // the pattern is read once per run
}

TEST(TryParseIntTest, WholeNumbersOnly) {
    struct Case {
        const char* text;
        bool ok;
        int value;
    };
    for (const auto& c : std::vector<Case>{{"45", true, 45},
                                           {" 12 ", true, 12},
                                           {"+7", true, 7},
                                           {"-3", true, -3},
                                           {"2147483647", true, 2147483647},
                                           {"-2147483648", true, -2147483647 - 1},
                                           {"2147483648", false, 0},
                                           {"99999999999", false, 0},
                                           {"abc", false, 0},
                                           {"12abc", false, 0},
                                           {"4.5", false, 0},
                                           {"", false, 0},
                                           {"  ", false, 0},
                                           {"+-5", false, 0},
                                           {"0x10", false, 0},
                                           {"1 2", false, 0}}) {
        int v = -999;
        EXPECT_EQ(AdsManager::TryParseInt(c.text, v), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(v, c.ok ? c.value : -999) << '"' << c.text << '"';
    }
}

TEST_F(AbDecisionTest, OpenAdsPatternDecidesWhatAResumeDoes) {
    struct Case {
        const char* pattern;  // nullptr: key absent
        bool resumeActs;
    };
    for (const auto& c : std::vector<Case>{{"0", false}, {nullptr, true}, {"1", true}}) {
        SCOPED_TRACE(c.pattern ? c.pattern : "absent");
        Restart();
        auto values = nlohmann::ordered_json::object();
        if (c.pattern != nullptr) values["openAdsPattern"] = c.pattern;
        AdsManager* ads = Decide(GlobalProperties::targetId, "ctrl", values);
        ASSERT_NE(ads, nullptr);
        EXPECT_TRUE(ads->isRemoteReady);
        EXPECT_EQ(ads->remotConfigState, c.pattern ? c.pattern : "1");
        AdsLogic::ExperienceProtection(false);  // as after the game scene loaded
        RunFrames(45);
        LogCapture log;
        engine::Engine::SetPaused(true);
        EXPECT_EQ(view.fullScreen(), Placeholder::None);
        engine::Engine::SetPaused(false);
        EXPECT_EQ(CountExact(log, std::string("remotConfigState : ") + (c.pattern ? c.pattern : "1")), 2);
        EXPECT_EQ(engine::Settings::HasKey("GameTime"), c.resumeActs);
        EXPECT_EQ(AdsLogic::AppOpenStopped(), !c.resumeActs);
        EXPECT_EQ(view.fullScreen(), c.resumeActs ? Placeholder::AppOpen : Placeholder::None);
        if (c.resumeActs) {
            EXPECT_NEAR(AdsStore::LoadGameTime(), 0.5f, 0.02f);
        }
    }
}

class FacadeSceneTest : public sdktest::FacadeTest {
protected:
    void SetUp() override {
        FacadeTest::SetUp();
        testsupport::WriteFile(TempDir() / "scenes/Loading.json", R"({"name":"Loading","objects":[]})");
        testsupport::WriteFile(TempDir() / "scenes/Game.json", R"({"name":"GameScene","objects":[]})");
        engine::Resources::SetRoot(TempDir().string());
        UseSetting();
        engine::SceneManager::SetBuildList({"scenes/Loading", "scenes/Game"});
    }
    void LoadGame() {
        engine::SceneManager::LoadScene(1);
        RunFrames(1);
    }
};

TEST_F(FacadeSceneTest, FirstSceneLoadBlocksAppOpenAndAsksForTheBannerOnce) {
    AdsManager* ads = Decide("", "");
    ASSERT_NE(ads, nullptr);
    RunFrames(1);
    EXPECT_FALSE(view.bannerShown());
    EXPECT_TRUE(AdsLogic::AppOpenCheck());
    LoadGame();
    EXPECT_EQ(AdsManager::Instance(), ads);  // kept across the load
    EXPECT_TRUE(view.bannerShown());
    EXPECT_TRUE(AdsLogic::AppOpenStopped());
    ads->ShowAppOpen(true);
    EXPECT_EQ(view.fullScreen(), Placeholder::None);

    view.ShowTestBanner(false);
    AdsLogic::ExperienceProtection(true);
    LoadGame();
    EXPECT_FALSE(view.bannerShown());  // only the first load
    EXPECT_FALSE(AdsLogic::AppOpenStopped());
}

TEST_F(FacadeSceneTest, FacadeAttachedAfterTheGameSceneWaitsForAFurtherLoad) {
    MakeSwitcher();
    LoadGame();
    AdsManager* ads = Decide("", "");
    ASSERT_NE(ads, nullptr);
    RunFrames(3);
    EXPECT_FALSE(view.bannerShown());
    EXPECT_FALSE(AdsLogic::AppOpenStopped());
    LoadGame();
    EXPECT_TRUE(view.bannerShown());
    EXPECT_TRUE(AdsLogic::AppOpenStopped());
}

class FacadeRewardTest : public sdktest::FacadeTest {};

TEST_F(FacadeRewardTest, RewardRunsTheCallbackOnceOnALaterFrameAndBlocksTheNextInterstitial) {
    AdsManager* ads = Decide(GlobalProperties::targetId, "ctrl");
    ASSERT_NE(ads, nullptr);
    EXPECT_TRUE(ads->RewardAdsIsReady());
    RunSeconds(31);
    int money = 0;
    ads->ShowReward(
        AdsRewardType::DoubleMoney, [&] { money += 5; }, false);
    EXPECT_EQ(view.fullScreen(), Placeholder::Reward);
    EXPECT_EQ(view.hint(), "This is a test Reward");
    EXPECT_TRUE(view.rewardButtonVisible());
    EXPECT_EQ(AdsLogic::GetRewardType(), "DoubleMoney");

    // An interstitial asked for while the panel is open: nothing shows, but the check passed and counted.
    ads->ShowInterstitial();
    EXPECT_EQ(view.fullScreen(), Placeholder::Reward);
    EXPECT_EQ(AdsLogic::GetCurrentInterTimer(), 0.0f);

    RunSeconds(31);
    view.PressReward();
    view.PressReward();  // the second press finds nothing pending
    EXPECT_EQ(money, 0);
    EXPECT_EQ(AdsLogic::GetCurrentInterTimer(), 0.0f);
    RunFrames(1);
    EXPECT_EQ(money, 5);
    RunFrames(5);
    EXPECT_EQ(money, 5);
    view.Close();
    ads->ShowInterstitial();  // within the cool-down after the reward
    EXPECT_EQ(view.fullScreen(), Placeholder::None);
}

class SilentView : public TestAdsView {
public:
    int rewards = 0;
    void ShowTestBanner(bool) override {}
    void ShowTestInterstitial() override {}
    void ShowTestReward() override { ++rewards; }
    void ShowTestAppOpen() override {}
};

TEST_F(FacadeRewardTest, UndeliveredRewardStaysPendingUntilReplacedAndNullNeverRuns) {
    SilentView silent;
    TestAdsView::SetCurrent(&silent);
    AdsManager* ads = Decide(GlobalProperties::targetId, "ctrl");
    ASSERT_NE(ads, nullptr);
    int first = 0, second = 0, nullType = 0;
    ads->ShowReward(AdsRewardType::GetMoney, [&] { ++first; });
    RunSeconds(3);
    EXPECT_EQ(first, 0);
    EXPECT_TRUE(AdsLogic::HasPendingReward());
    EXPECT_EQ(AdsLogic::GetRewardType(), "GetMoney");
    ads->ShowReward(AdsRewardType::SkipLevel, [&] { ++second; });
    AdsLogic::SendReward();  // the backend's reward for the second request
    RunFrames(2);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    ads->ShowReward(AdsRewardType::Null, [&] { ++nullType; });
    AdsLogic::SendReward();
    RunFrames(2);
    EXPECT_EQ(nullType, 0);
    EXPECT_EQ(silent.rewards, 3);
}

TEST_F(FacadeRewardTest, LevelReportsReachTheGatesAndTheStore) {
    AdsInfoSetting s;
    s.preinstalled = true;
    UseSetting(s);
    AdsManager* ads = Decide("", "");
    ASSERT_NE(ads, nullptr);
    ads->ShowBanner(true);
    EXPECT_FALSE(view.bannerShown());  // level 0 is below the banner's 6
    ads->SetCurrentLevel(6);
    EXPECT_EQ(AdsStore::LoadCurrentLevel(), 6);
    EXPECT_EQ(AdsLogic::CurrentLevel(), 6);
    ads->ShowBanner(true);
    EXPECT_TRUE(view.bannerShown());
    ads->ShowBanner(false);
    EXPECT_FALSE(view.bannerShown());
}

TEST_F(FacadeRewardTest, FacadeWithoutBackendAndASecondFacadeDoNothingHarmful) {
    engine::Object* bare = engine::Object::Create("Bare");
    AdsManager* first = bare->AddComponent<AdsManager>();
    EXPECT_EQ(AdsManager::Instance(), first);
    EXPECT_FALSE(first->RewardAdsIsReady());
    first->ShowInterstitial();
    first->ShowBanner(true);
    first->ShowAppOpen(true);
    int ran = 0;
    first->ShowReward(AdsRewardType::GetMoney, [&] { ++ran; });
    EXPECT_EQ(view.fullScreen(), Placeholder::None);

    LogCapture log;
    engine::Object* other = engine::Object::Create("Other");
    AdsManager* second = other->AddComponent<AdsManager>();
    EXPECT_EQ(log.Count(LogLevel::Warning, "stays idle"), 1);
    EXPECT_EQ(AdsManager::Instance(), first);
    EXPECT_FALSE(second->isActiveFacade());
    float before = AdsLogic::GameTime();
    RunFrames(90);
    EXPECT_NEAR(AdsLogic::GameTime() - before, 1.0f, 0.02f);  // one clock, not two
    EXPECT_EQ(Dimensions().size(), 2u);                       // the first facade's set-up and the first event
    Push(nlohmann::ordered_json::object());
    EXPECT_EQ(Dimensions().size(), 3u);  // the idle one answers no event
}

TEST_F(FacadeRewardTest, PartnerTrackerSetUpFailureIsLoggedAndSetUpGoesOn) {
    std::string given;
    AdsManager::partnerTrackerSetup = [&](const std::string& name) { given = name; };
    {
        LogCapture log;
        ASSERT_NE(Decide("", ""), nullptr);
        EXPECT_EQ(given, "com.penroad.game");
        EXPECT_EQ(CountExact(log, "[VEXA Analytics] VexaGameAnalyticsManager 初始化成功"), 1);
    }
    Restart();
    AdsManager::partnerTrackerSetup = [](const std::string&) { throw std::runtime_error("no tracker"); };
    LogCapture log;
    AdsManager* ads = Decide("", "");
    ASSERT_NE(ads, nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "[VEXA Analytics] VexaGameAnalyticsManager 初始化失败: no tracker"),
              1);
    EXPECT_EQ(Dimensions(), (std::vector<std::string>{"Admob", "Normal"}));
    EXPECT_NE(ads->mainAdsSDK(), nullptr);
}

TEST_F(FacadeRewardTest, SwitchRemovesAStrayFacadeAndLogsTheTestAfterOneSecond) {
    ConfigureAnalytics(GlobalProperties::targetId, "1", nlohmann::ordered_json::object(), 2.0);
    engine::Object* host = engine::Object::Create("SDKSwitcher");
    host->AddComponent<AdsManager>();
    host->AddComponent<SDKSwitcher>();
    switcherObject = host;
    LogCapture log;
    RunFrames(1);
    EXPECT_EQ(host->GetComponent<AdsManager>(), nullptr);
    EXPECT_EQ(AdsManager::Instance(), nullptr);
    RunSeconds(0.9);
    EXPECT_EQ(trace.Count("gameanalytics", "GetABTestingId"), 0);
    RunSeconds(0.2);
    // After 1 s the configs (due at 2 s) are not there yet: the SDK answers empty, and nothing is decided.
    EXPECT_EQ(CountExact(log, "abTestingId "), 1);
    EXPECT_EQ(CountExact(log, "abTestingVariantId "), 1);
    EXPECT_EQ(AdsManager::Instance(), nullptr);
    RunUntilRemoteEvent();
    EXPECT_EQ(CountExact(log, " Remote abTestingId " + GlobalProperties::targetId), 1);
    ASSERT_NE(AdsManager::Instance(), nullptr);
    EXPECT_EQ(AdsManager::Instance()->platform, AdsPlatform::Overseas);
}

class TestBackendTest : public sdktest::FacadeTest {};

TEST_F(TestBackendTest, AppOpenNeedsTheGateAndForceAndBannerDrivesTheCloseButtonActions) {
    UseSetting();
    TestAdsSdk sdk;
    sdk.ShowAppOpen(false);
    EXPECT_EQ(view.fullScreen(), Placeholder::None);
    AdsLogic::ExperienceProtection(false);
    sdk.ShowAppOpen(true);
    EXPECT_EQ(view.fullScreen(), Placeholder::None);
    AdsLogic::ExperienceProtection(true);
    sdk.ShowAppOpen(true);
    EXPECT_EQ(view.fullScreen(), Placeholder::AppOpen);
    EXPECT_EQ(view.hint(), "This is a test AppOpen");
    view.Close();

    int active = 0, inactive = 0;
    engine::Action<> onActive = [&] { ++active; };
    engine::Action<> onInactive = [&] { ++inactive; };
    UIAds::ActiveBtn.Add(onActive);
    UIAds::NonActiveBtn.Add(onInactive);
    sdk.ShowBanner();  // the game has not asked for it
    EXPECT_EQ(inactive, 1);
    EXPECT_FALSE(view.bannerShown());
    AdsLogic::NormalBannerCondition(true);
    sdk.ShowBanner();
    EXPECT_EQ(active, 1);
    EXPECT_TRUE(view.bannerShown());

    AdsLogic::OnUpdate(31);
    sdk.ShowInterstitial();
    EXPECT_EQ(view.fullScreen(), Placeholder::Interstitial);
    EXPECT_EQ(view.hint(), "This is a test Interstitial");
    EXPECT_TRUE(sdk.RewardAdsReady());
}

TEST_F(TestBackendTest, WithoutAnOverlayTheTestBackendWarnsAndShowsNothing) {
    UseSetting();
    TestAdsView::SetCurrent(nullptr);
    TestAdsSdk sdk;
    LogCapture log;
    AdsLogic::OnUpdate(31);
    sdk.ShowInterstitial();
    sdk.ShowReward();
    AdsLogic::NormalBannerCondition(true);
    sdk.ShowBanner();
    EXPECT_EQ(log.Count(LogLevel::Warning, "TestAdsSdk: no debug overlay"), 3);
    EXPECT_EQ(AdsLogic::GetCurrentInterTimer(), 0.0f);  // the check still counted
}

}  // namespace

namespace {

class FacadePlatformTest : public sdktest::FacadeTest {};

TEST_F(FacadePlatformTest, SetPlatformWithoutABackendClassKeepsTheBackendAndSettingsReloadShareTheAsset) {
    AdsManager* ads = Decide("", "");
    ASSERT_NE(ads, nullptr);
    IAdsSDK* backend = ads->mainAdsSDK();
    ads->SetPlatform(AdsPlatform::Admob);  // unchanged: nothing happens
    EXPECT_EQ(ads->mainAdsSDK(), backend);
    ads->SetPlatform(AdsPlatform::Max);
    EXPECT_EQ(ads->platform, AdsPlatform::Max);
    EXPECT_EQ(ads->mainAdsSDK(), backend);
    EXPECT_FALSE(ads->IsAbTestModeSpecialOpen());

    auto replaced = std::make_shared<AdsInfoSetting>();
    replaced->interstitialAdsCd = 7;
    AdsInfoBase::SetSetting(replaced);
    EXPECT_NE(ads->adsInfoSetting(), replaced);
    ads->LoadAdsSetting();
    EXPECT_EQ(ads->adsInfoSetting(), replaced);
}

}  // namespace

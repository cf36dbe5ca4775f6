// The ad main road, headless, through the app's start-up hooks, two scene loads, the platform switch, the
// facade and the AdMob backend on the stand-ins (callbacks on the SDK worker): app-open at start, banner in
// the game scene, an interstitial after the cool-down, a rewarded ad whose reward reaches the game on the
// main thread, revenue to the partner tracker, the app-open ad on return; analytics along the way.
#include <gtest/gtest.h>

#include "AnalyticsFixture.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/serialize/Registry.h"
#include "sdk/Ads/AdmobAdsSdk.h"
#include "sdk/SdkComponents.h"

namespace sdktest {
namespace {

using Json = nlohmann::ordered_json;

class AdRoadTest : public AnalyticsTest {
protected:
    void SetUp() override {
        AnalyticsTest::SetUp();
        auto& registry = engine::Registry::Get();
        if (registry.Find("SDKSwitcher") == nullptr) SDPackage::RegisterComponents(registry);
        if (registry.Find("TrackHelper") == nullptr) SDPackage::RegisterAnalyticsComponents(registry);
        testsupport::WriteFile(TempDir() / "scenes/Loading.json", R"({"name": "Loading", "objects": [
            {"name": "SDKSwitcher", "components": [{"type": "SDKSwitcher"}]},
            {"name": "TrackHelper", "components": [{"type": "TrackHelper", "registerId": "reg1",
                                                    "loginId": "login1", "levelUpId": "lvl1"}]}]})");
        testsupport::WriteFile(TempDir() / "scenes/Game.json", R"({"name": "GameScene", "objects": []})");
        auto shipped = engine::Resources::LoadText("AdsSetting");  // the shipped values, with unit ids
        Json setting = shipped ? Json::parse(shipped->text) : Json::object();
        setting["bannerId"] = "banner-unit";
        setting["interstitialId"] = "inter-unit";
        setting["rewardId"] = "reward-unit";
        setting["appOpenId"] = "open-unit";
        testsupport::WriteFile(TempDir() / "AdsSetting.json", setting.dump(2));
        engine::Resources::SetRoot(TempDir().string());
        engine::SceneManager::SetBuildList({"scenes/Loading", "scenes/Game"});
        ConfigureAnalytics("", "");  // in no A/B test: AdMob

        SDPackage::RegisterStartupHooks();
        engine::StartupHooks::Run(engine::StartupMoment::SubsystemRegistration);  // as Engine::Init does
    }
    void TearDown() override {
        AdsManager::partnerTrackerSetup = nullptr;
        AnalyticsTest::TearDown();
    }
    // The app-open ad that replaces the shown one has loaded.
    bool FramesUntilLoaded() {
        auto* admob = dynamic_cast<SDPackage::AdmobAdsSdk*>(AdsManager::Instance()->mainAdsSDK());
        for (int i = 0; i < 270 && !(admob && admob->IsAppOpenAdAvailable()); ++i)
            Frames(1);
        return admob != nullptr && admob->IsAppOpenAdAvailable();
    }
    std::vector<std::string> Revenue() const {
        std::vector<std::string> out;
        for (auto& e : trace.Find("java", "com.tarnix.track.TrackUtils.trackAdExposeRevenue"))
            out.push_back(e.args[4].get<std::string>() + "/" + e.args[5].get<std::string>() + "/" +
                          std::to_string(e.args[2].get<int>()));
        return out;
    }
};

TEST_F(AdRoadTest, HeadlessAdRoadRunsThroughTheAdmobBackend) {
    engine::LogCapture log;
    engine::SceneManager::LoadScene(0);
    Frames(1);
    Seconds(0.3);  // remote configs (0.1 s) decide; the backend starts
    AdsManager* ads = AdsManager::Instance();
    ASSERT_NE(ads, nullptr);
    EXPECT_EQ(ads->platform, AdsPlatform::Admob);
    auto* admob = dynamic_cast<SDPackage::AdmobAdsSdk*>(ads->mainAdsSDK());
    ASSERT_NE(admob, nullptr);
    EXPECT_EQ(Exactly(log, "[VEXA Analytics] VexaGameAnalyticsManager 初始化成功"), 1);
    // Start-up analytics: Firebase checked before the scene, GameAnalytics launch events after it, Adjust.
    EXPECT_EQ(trace.Count("firebase", "CheckAndFixDependenciesAsync"), 1);
    EXPECT_GE(trace.Count("gameanalytics", "NewDesignEvent"), 2);
    std::vector<std::string> tokens;
    for (auto& e : trace.Find("adjust", "TrackEvent"))
        tokens.push_back(e.args[0]["token"]);
    EXPECT_EQ(tokens, (std::vector<std::string>{"reg1", "login1"}));

    // Everything loads; the first app-open ad shows at once (still before the game scene) and closes.
    Seconds(1.0);
    EXPECT_TRUE(ads->RewardAdsIsReady());
    EXPECT_EQ(trace.Count("admob", "AppOpenAd.Show"), 1);
    Seconds(1.2);

    // The game scene: app-open ads blocked, the banner asked for and shown.
    engine::SceneManager::LoadScene(1);
    Frames(2);
    EXPECT_TRUE(SDPackage::AdsLogic::AppOpenStopped());
    EXPECT_GE(trace.Count("admob", "BannerView.Show"), 1);
    Frames(2);
    EXPECT_EQ(trace.Count("admob", "BannerView.OnAdPaid"), 1);

    // An interstitial is refused inside the cool-down and shown after it.
    ads->ShowInterstitial();
    EXPECT_EQ(trace.Count("admob", "InterstitialAd.Show"), 0);
    Seconds(30.0);
    ads->ShowInterstitial();
    EXPECT_EQ(trace.Count("admob", "InterstitialAd.Show"), 1);
    Seconds(1.2);

    // The rewarded doubling: shown, watched, the callback runs once on the main thread a frame or two later.
    int money = 0;
    bool onMain = false;
    ads->ShowReward(AdsRewardType::DoubleMoney, [&] {
        money += 5;
        onMain = engine::MainThread::IsMainThread();
    });
    EXPECT_EQ(trace.Count("admob", "RewardedAd.Show"), 1);
    Seconds(1.2);
    EXPECT_EQ(money, 5);
    EXPECT_TRUE(onMain);
    Seconds(3.0);
    EXPECT_EQ(money, 5);
    EXPECT_EQ(trace.Count("admob", "RewardedAd.Load"),
              2);  // reloaded 2 s after the reward reset the back-off

    // Back from the background with pattern "1": app-open ads are open again and one shows.
    engine::Engine::SetPaused(true);
    Frames(1);
    engine::Engine::SetPaused(false);
    Frames(3);
    EXPECT_EQ(trace.Count("admob", "AppOpenAd.Show"), 2);
    Seconds(1.2);

    EXPECT_EQ(Revenue(), (std::vector<std::string>{"App Open/OpenApp/8000", "Banner/Banner/1500",
                                                   "Interstitial/Interstitial/12000",
                                                   "Rewarded/DoubleMoney/25000", "App Open/OpenApp/8000"}));
    EXPECT_EQ(Exactly(log, "Report Revenue"), 5);
    std::vector<std::string> shows;
    for (auto& e : trace.Find("gameanalytics", "NewAdEvent"))
        shows.push_back(e.args.dump());
    EXPECT_EQ(shows, (std::vector<std::string>{R"(["Show","AppOpen","admob","OpenApp"])",
                                               R"(["Show","Interstitial","admob","Interstitial"])",
                                               R"(["Show","RewardedVideo","admob","DoubleMoney"])",
                                               R"(["Show","AppOpen","admob","OpenApp"])"}));
    // The backend's timing events went to Firebase once its check had passed.
    int timing = 0;
    for (auto& e : trace.Find("firebase", "LogEvent"))
        if (e.args[0] == "AdmobAdsInitElapsedTime" || e.args[0] == "AdmobInitElapsedTime") ++timing;
    EXPECT_GE(timing, 4);
    EXPECT_EQ(log.Count("before the dependency check passed"), 0);
}

TEST_F(AdRoadTest, WithPatternZeroAReturnShowsNoAppOpenAd) {
    ConfigureAnalytics("", "", {{"openAdsPattern", "0"}});
    engine::LogCapture log;
    engine::SceneManager::LoadScene(0);
    Seconds(1.5);
    AdsManager* ads = AdsManager::Instance();
    ASSERT_NE(ads, nullptr);
    EXPECT_EQ(ads->remotConfigState, "0");
    EXPECT_EQ(trace.Count("admob", "AppOpenAd.Show"), 1);  // the first, before the game scene
    Seconds(1.2);
    engine::SceneManager::LoadScene(1);
    Frames(2);
    ASSERT_TRUE(SDPackage::AdsLogic::AppOpenStopped());
    ASSERT_TRUE(FramesUntilLoaded());
    engine::Engine::SetPaused(true);
    Frames(1);
    engine::Engine::SetPaused(false);
    Seconds(0.5);
    EXPECT_EQ(trace.Count("admob", "AppOpenAd.Show"), 1);
    EXPECT_TRUE(SDPackage::AdsLogic::AppOpenStopped());
    EXPECT_EQ(Exactly(log, "remotConfigState : 0"), 2);
}

}  // namespace
}  // namespace sdktest

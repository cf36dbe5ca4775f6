// The overseas backend on the Java bridge stand-in, whose proxies are called from the platform's worker
// thread: the set-up order, the init-complete work on the main thread, each format's load, show and
// exposure (the rewarded exposure is the reward), the partner tracker's reports, and the Java failures.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <regex>

#include "AnalyticsFixture.h"
#include "engine/core/MainThread.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/serialize/Registry.h"
#include "platform/java/AndroidJava.h"
#include "sdk/Ads/OverseasAdsSdk.h"
#include "sdk/OverSeasAd/GlobalProperties.h"
#include "sdk/SdkComponents.h"

namespace sdktest {
namespace {

using SDPackage::AdsLogic;
using SDPackage::OverseasAdsSdk;
using Json = nlohmann::ordered_json;
using VexaVesk::Analytics::VexaGameAnalyticsManager;

const std::string kBridge = "com.corvanta.admob.overseasadsbridge.";
const std::string kTrackRevenue = "com.tarnix.track.TrackUtils.trackAdExposeRevenue";

class OverseasTest : public AnalyticsTest {
protected:
    void SetUp() override {
        AnalyticsTest::SetUp();
        ids.overseasAppId = "app-1";
        ids.overseasSystemId = "sys-1";
        ids.overseasChannelId = "chan-1";
        ids.overseasInterstitialId = "o-inter";
        ids.overseasRewardId = "o-reward";
        ids.overseasBannerId = "o-banner";
        // No app-open unit unless a test asks: its start-up ad would hold the screen for a second.
        Prepare();
    }
    void TearDown() override {
        backend.reset();
        AnalyticsTest::TearDown();
    }
    void Restart() override {
        backend.reset();
        AnalyticsTest::Restart();
        Prepare();
    }
    void Prepare() {
        engine::Object::Create("Pacing")->AddComponent<PacingDriver>();
        FirebaseAnalyticsService::WireUp();
        FirebaseAutoInitializer::EnsureInitialized();
        VexaGameAnalyticsManager::Instance();  // the partner tracker with its id, as after start-up
        Frames(2);
    }
    OverseasAdsSdk& Start() {
        setting = UseSetting(ids);
        backend = std::make_unique<OverseasAdsSdk>(setting);
        backend->OnInit();
        return *backend;
    }
    // Start, then the SDK's initialisation (0.5 s) and the first loads (0.5 s).
    OverseasAdsSdk& StartLoaded() {
        Start();
        EXPECT_TRUE(FramesUntil([&] { return backend->RewardAdsReady() && backend->hasBanner(); }, 2.0));
        Seconds(0.6);
        return *backend;
    }
    // Arguments without package names and object ids: "Proxy(Interface.AdsCallback)", "UnityPlayerActivity".
    static std::string Short(std::string text) {
        for (const std::string& package : {kBridge, std::string("com.unity3d.player.")}) {
            for (size_t at; (at = text.find(package)) != std::string::npos;)
                text.erase(at, package.size());
        }
        return std::regex_replace(text, std::regex("@[0-9a-f]+\""), "\"");
    }
    // The bridge's calls made on `thread`, without the package, with their arguments when they have any.
    std::vector<std::string> BridgeCalls(const std::string& thread = "main") const {
        std::vector<std::string> out;
        for (auto& e : trace.Find("java")) {
            if (e.thread != thread || e.call.rfind(kBridge, 0) != 0) continue;
            std::string call = e.call.substr(kBridge.size());
            if (!e.args.empty()) call += " " + Short(e.args.dump());
            out.push_back(call);
        }
        return out;
    }
    int Calls(const std::string& call) const { return trace.Count("java", kBridge + call); }
    // Exposure reports: format / placement / revenue / currency / SDK, and the threads they came from.
    std::vector<std::string> Reports() const {
        std::vector<std::string> out;
        for (auto& e : trace.Find("java", kTrackRevenue))
            out.push_back(e.args[4].get<std::string>() + "/" + e.args[5].get<std::string>() + "/" +
                          std::to_string(e.args[2].get<int>()) + "/" + e.args[3].get<std::string>() + "/" +
                          e.args[6].get<std::string>());
        return out;
    }
    std::vector<std::string> FirebaseTimings() const {
        std::vector<std::string> out;
        for (auto& e : trace.Find("firebase", "LogEvent"))
            out.push_back(e.args[0].get<std::string>() + " " + e.args[1].begin().key());
        return out;
    }

    SDPackage::AdsInfoSetting ids;
    std::shared_ptr<SDPackage::AdsInfoSetting> setting;
    std::unique_ptr<OverseasAdsSdk> backend;
};

TEST_F(OverseasTest, SetUpOrderThenTheInitCompleteWorkRunsOnTheMainThread) {
    ids.overseasAppOpenId = "o-open";
    engine::LogCapture log;
    Start();
    EXPECT_EQ(Exactly(log, "OverseasAdsSdk.OnInit()"), 1);
    EXPECT_EQ(BridgeCalls(),
              (std::vector<std::string>{
                  R"~(OverSeasAdsManager.SetCallback ["Proxy(Interface.SdkInitCallBack)"])~",
                  R"(OverSeasAdsManager.InitSdkByActivity ["UnityPlayerActivity","app-1","sys-1","chan-1"])",
                  "Ads.InterstitialAd.getInstance",
                  "Ads.RewardedAd.getInstance",
                  "Ads.AppOpenAd.getInstance",
                  R"~(Ads.AppOpenAd.SetCallback ["Proxy(Interface.AdsCallback)"])~",
                  R"(Ads.InterstitialAd.Init ["UnityPlayerActivity"])",
                  R"~(Ads.InterstitialAd.SetCallback ["Proxy(Interface.AdsCallback)"])~",
                  R"(Ads.InterstitialAd.reqInterstitialAd ["o-inter"])",
                  R"(Ads.RewardedAd.Init ["UnityPlayerActivity"])",
                  R"~(Ads.RewardedAd.SetCallback ["Proxy(Interface.AdsCallback)"])~",
                  R"(Ads.RewardedAd.reqRewardAd ["o-reward"])",
              }));

    // Before the SDK has initialised: no banner singleton, no app-open shows.
    AdsLogic::NormalBannerCondition(true);
    setting->bannerAdsStartLevel = 0;
    backend->ShowBanner();
    backend->ShowAppOpen(true);
    EXPECT_FALSE(backend->hasBanner());
    EXPECT_FALSE(backend->splashInited());
    EXPECT_EQ(Calls("Ads.TemplateAds.getInstance") + Calls("Ads.AppOpenAd.resumeShowAppOpenAd"), 0);

    trace.Clear();
    ASSERT_TRUE(FramesUntil([&] { return backend->splashInited(); }, 1.0));
    // The SDK called the proxy from its worker; the backend did its work on the main thread.
    auto worker = BridgeCalls("worker");
    worker.resize(std::min<size_t>(worker.size(), 4));  // the first loads follow
    EXPECT_EQ(worker, (std::vector<std::string>{
                          "Interface.SdkInitCallBack.onStrategyInitComplete",
                          "Interface.SdkInitCallBack.onMixAdInitComplete",
                          R"(Interface.SdkInitCallBack.onChannelInitComplete [0,"ChannelAppInfoData"])",
                          "Interface.SdkInitCallBack.onInitComplete"}));
    auto main = BridgeCalls("main");
    std::vector<std::string> expected{
        R"(Ads.AppOpenAd.Init ["UnityPlayerActivity"])",
        R"(Ads.AppOpenAd.SetPosId ["o-open"])",
        "Ads.AppOpenAd.reqAppOpenAd",
        "Ads.AppOpenAd.resumeReqAppOpenAd",
        "Ads.TemplateAds.getInstance",
        R"(Ads.TemplateAds.Init ["UnityPlayerActivity"])",
        R"~(Ads.TemplateAds.SetCallback ["Proxy(Interface.AdsCallback)"])~",
        R"(Ads.TemplateAds.reqTemplateAd ["o-banner"])",
    };
    ASSERT_GE(main.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(main.begin(), main.begin() + 8), expected);
    EXPECT_TRUE(backend->hasBanner());
    Seconds(0.7);
    // The initialisation and the four first loads (the loads are timed on the worker, in any order).
    EXPECT_THAT(FirebaseTimings(),
                ::testing::UnorderedElementsAre("OverSeaInitElapsedTime value",
                                                "overseaAdsInitElapsedTime InterstitialElapsedTime",
                                                "overseaAdsInitElapsedTime rewardElapsedTime",
                                                "overseaAdsInitElapsedTime appOpenSwElapsedTime",
                                                "overseaAdsInitElapsedTime bannerSwElapsedTime"));
}

TEST_F(OverseasTest, UnitIdsFallBackToTheAdmobOnesAndEmptyIdsRequestNothing) {
    struct Case {
        std::string overseas, admob, max;
        bool requested;    // a request went out
        std::string sent;  // with this unit
    };
    const Case cases[] = {
        {"o", "a", "m", true, "o"},
        {"", "a", "m", true, "a"},
        {"", "", "m", false, ""},  // only the app-open unit has a third choice
        {"", "", "", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.overseas + "/" + c.admob + "/" + c.max);
        Restart();
        ids = {};
        ids.overseasInterstitialId = ids.overseasRewardId = ids.overseasBannerId = ids.overseasAppOpenId =
            c.overseas;
        ids.interstitialId = ids.rewardId = ids.bannerId = ids.appOpenId = c.admob;
        ids.maxAppOpenId = c.max;
        Start();
        ASSERT_TRUE(FramesUntil([&] { return backend->splashInited(); }, 1.0));
        std::string sent = Json::array({c.sent}).dump();
        for (const char* call : {"Ads.InterstitialAd.reqInterstitialAd", "Ads.RewardedAd.reqRewardAd",
                                 "Ads.TemplateAds.reqTemplateAd"}) {
            auto found = trace.Find("java", kBridge + call);
            ASSERT_EQ(found.size(), c.requested ? 1u : 0u) << call;
            if (c.requested) {
                EXPECT_EQ(found[0].args.dump(), sent);
            }
        }
        // The app-open unit is set whatever it is: overseas, AdMob, then MAX.
        auto pos = trace.Find("java", kBridge + "Ads.AppOpenAd.SetPosId");
        ASSERT_EQ(pos.size(), 1u);
        EXPECT_EQ(pos[0].args[0], c.overseas.empty() ? (c.admob.empty() ? c.max : c.admob) : c.overseas);
        // Nothing requested: the bridge decides readiness, and it has nothing.
        if (!c.requested) {
            Seconds(0.6);
            EXPECT_FALSE(backend->RewardAdsReady());
            EXPECT_EQ(Calls("Ads.RewardedAd.isReady"), 1);
        }
    }
}

TEST_F(OverseasTest, LoadsAreTimedOnceAndExposuresReachThePartnerTrackerFromTheWorker) {
    engine::LogCapture log;
    StartLoaded();
    // Interstitial, rewarded and the banner have loaded; the banner is on screen and exposed.
    EXPECT_THAT(FirebaseTimings(),
                ::testing::UnorderedElementsAre("overseaAdsInitElapsedTime InterstitialElapsedTime",
                                                "overseaAdsInitElapsedTime rewardElapsedTime",
                                                "OverSeaInitElapsedTime value",
                                                "overseaAdsInitElapsedTime bannerSwElapsedTime"));
    EXPECT_EQ(Reports(), (std::vector<std::string>{"Banner/Overseas_Banner/0/USD/VEXA"}));
    EXPECT_EQ(Exactly(log, "[VEXA Analytics] Banner广告展示追踪成功"), 1);

    // An interstitial inside the cool-down is not asked for; after it, shown, exposed and reloaded by the
    // bridge, whose second load reports the first load's time again.
    backend->ShowInterstitial();
    EXPECT_EQ(Calls("Ads.InterstitialAd.showInterstitialAd"), 0);
    setting->interstitialAdsCd = 0;
    Frames(1);
    backend->ShowInterstitial();
    EXPECT_EQ(Calls("Ads.InterstitialAd.showInterstitialAd"), 1);
    EXPECT_LT(AdsLogic::GetCurrentInterTimer(), 0.05f);  // passing the check restarted the timer
    Seconds(2.0);
    EXPECT_EQ(Reports()[1], "Interstitial/Overseas_Interstitial/0/USD/VEXA");
    EXPECT_EQ(Exactly(log, "[VEXA Analytics] 插屏广告展示追踪成功"), 1);
    std::vector<double> interstitialTimes;
    for (auto& e : trace.Find("firebase", "LogEvent"))
        if (e.args[1].contains("InterstitialElapsedTime"))
            interstitialTimes.push_back(e.args[1]["InterstitialElapsedTime"].get<double>());
    ASSERT_EQ(interstitialTimes.size(), 2u);
    EXPECT_EQ(interstitialTimes[0], interstitialTimes[1]);
    EXPECT_GE(interstitialTimes[0], 0.0);

    // Every report went out on the SDK's thread, with the tracker's package name and id.
    for (auto& e : trace.Find("java", kTrackRevenue)) {
        EXPECT_EQ(e.thread, "worker");
        EXPECT_EQ(e.args[0], engine::Application::identifier());
        EXPECT_EQ(e.args[1], "7d3c2a91-5b4e-4f6a-8e21-c0d9b8a7f615");
    }

    // The banner gate closed: nothing goes to the bridge; open: a new banner request.
    AdsLogic::NormalBannerCondition(false);
    backend->ShowBanner();
    EXPECT_EQ(Calls("Ads.TemplateAds.reqTemplateAd"), 1);
    AdsLogic::NormalBannerCondition(true);
    setting->bannerAdsStartLevel = 0;
    backend->ShowBanner();
    EXPECT_EQ(Calls("Ads.TemplateAds.reqTemplateAd"), 2);
}

TEST_F(OverseasTest, RewardedExposureIsTheRewardAndTheCallbackRunsOnceOnTheMainThread) {
    engine::LogCapture log;
    StartLoaded();
    ASSERT_TRUE(backend->RewardAdsReady());
    int rewards = 0;
    bool onMain = false;
    setting->interstitialAdsCd = 0;
    Seconds(0.5);
    ASSERT_GT(AdsLogic::GetCurrentInterTimer(), 0.4f);
    // As the facade does it: the pending reward first, then the show.
    AdsLogic::SetReward(
        [&] {
            ++rewards;
            onMain = engine::MainThread::IsMainThread();
        },
        AdsRewardType::DoubleMoney);
    backend->ShowReward();
    EXPECT_EQ(Calls("Ads.RewardedAd.showRewardAd"), 1);
    EXPECT_FALSE(backend->RewardAdsReady());  // on screen
    ASSERT_TRUE(FramesUntil([&] { return rewards > 0; }, 0.5));
    EXPECT_TRUE(onMain);
    EXPECT_FALSE(AdsLogic::HasPendingReward());
    EXPECT_LT(AdsLogic::GetCurrentInterTimer(), 0.1f);  // a reward restarts the interstitial timer
    EXPECT_EQ(Reports(), (std::vector<std::string>{"Banner/Overseas_Banner/0/USD/VEXA",
                                                   "Rewarded/Overseas_Rewarded_DoubleMoney/0/USD/VEXA"}));
    EXPECT_EQ(Exactly(log, "[VEXA Analytics] 激励视频广告展示追踪成功 - DoubleMoney"), 1);

    // Closed and reloaded by the bridge; the callback never runs again.
    Seconds(2.0);
    EXPECT_EQ(rewards, 1);
    EXPECT_TRUE(backend->RewardAdsReady());
    EXPECT_EQ(Calls("Ads.RewardedAd.reqRewardAd"), 1);  // the backend asked once; the reload is the bridge's
}

TEST_F(OverseasTest, AppOpenStartUpAdThenShowsOnlyWhenForcedAndAllowed) {
    ids.overseasAppOpenId = "o-open";
    engine::LogCapture log;
    Start();
    // The start-up ad: requested at init-complete, shown by the bridge when it has loaded.
    ASSERT_TRUE(
        FramesUntil([&] { return !Reports().empty() && Reports()[0].rfind("App Open", 0) == 0; }, 2.0));
    EXPECT_EQ(Reports()[0], "App Open/Overseas_AppOpen/0/USD/VEXA");
    EXPECT_EQ(Exactly(log, "[VEXA Analytics] AppOpen广告展示追踪成功"), 1);
    Seconds(2.0);  // closed; the bridge keeps one loaded for returns to the app

    struct Case {
        bool force;
        bool blocked;
        int shows;
    };
    for (const Case& c : {Case{false, false, 0}, Case{true, true, 0}, Case{true, false, 1}}) {
        SCOPED_TRACE(std::to_string(c.force) + std::to_string(c.blocked));
        AdsLogic::ExperienceProtection(!c.blocked);
        int before = Calls("Ads.AppOpenAd.resumeShowAppOpenAd");
        backend->ShowAppOpen(c.force);
        EXPECT_EQ(Calls("Ads.AppOpenAd.resumeShowAppOpenAd") - before, c.shows);
    }
    Seconds(0.3);
    EXPECT_EQ(Reports().back(), "App Open/Overseas_AppOpen/0/USD/VEXA");
    EXPECT_EQ(Exactly(log, "[VEXA Analytics] AppOpen广告展示追踪成功"), 2);
}

TEST_F(OverseasTest, BridgeErrorsChangeNothingAndAFailedShowGivesNoReward) {
    platform::Platform::EditConfig([](platform::PlatformConfig& c) {
        c.ads.rewarded.fill = false;
        c.ads.rewarded.errorCode = 3;
    });
    Start();
    Seconds(1.2);
    EXPECT_FALSE(backend->RewardAdsReady());
    int rewards = 0;
    AdsLogic::SetReward([&] { ++rewards; }, AdsRewardType::GetMoney);
    backend->ShowReward();
    EXPECT_EQ(Calls("Ads.RewardedAd.showRewardAd"), 1);
    Seconds(1.0);
    // The no-fill and the nothing-to-show errors reached the proxy and did nothing else.
    std::vector<std::string> errors;
    for (auto& e : trace.Find("java", kBridge + "Interface.AdsCallback.onAdError")) {
        EXPECT_EQ(e.thread, "worker");
        errors.push_back(e.args.dump());
    }
    // The empty app-open unit gives two more (its request and its keep-one-ready request).
    EXPECT_THAT(errors, ::testing::IsSupersetOf({R"([3,"No fill."])", R"([4,"no ad is ready to show"])"}));
    EXPECT_EQ(errors.size(), 4u);
    EXPECT_EQ(rewards, 0);
    EXPECT_TRUE(AdsLogic::HasPendingReward());  // still pending, until a later show replaces it
    for (auto& r : Reports())
        EXPECT_EQ(r.rfind("Rewarded", 0), std::string::npos);
}

TEST_F(OverseasTest, JavaExceptionsAreCaughtAndLoggedPerOperation) {
    struct Case {
        const char* cls;  // below the bridge's package
        const char* method;
        std::function<void(OverseasAdsSdk&)> act;
        const char* line;
    };
    const std::vector<Case> cases{
        {"Ads.RewardedAd", "showRewardAd", [](OverseasAdsSdk& b) { b.ShowReward(); },
         "OverseasAdsSdk ShowReward error: "},
        {"Ads.RewardedAd", "isReady", [](OverseasAdsSdk& b) { EXPECT_FALSE(b.RewardAdsReady()); },
         "OverseasAdsSdk RewardAdsReady error: "},
        {"Ads.InterstitialAd", "showInterstitialAd", [](OverseasAdsSdk& b) { b.ShowInterstitial(); },
         "OverseasAdsSdk ShowInterstitial error: "},
        {"Ads.TemplateAds", "reqTemplateAd", [](OverseasAdsSdk& b) { b.ShowBanner(); },
         "OverseasAdsSdk ShowBanner error: "},
        {"Ads.AppOpenAd", "resumeShowAppOpenAd", [](OverseasAdsSdk& b) { b.ShowAppOpen(true); },
         "OverseasAdsSdk ShowAppOpen error: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        Restart();
        StartLoaded();
        setting->interstitialAdsCd = 0;
        setting->bannerAdsStartLevel = 0;
        AdsLogic::NormalBannerCondition(true);
        Frames(1);
        ASSERT_TRUE(platform::Platform::Configure(
            {{"javaFaults", Json::array({{{"class", kBridge + c.cls},
                                          {"method", c.method},
                                          {"message", "java.lang.IllegalStateException: bridge broke"}}})}}));
        engine::LogCapture log;
        c.act(*backend);
        EXPECT_EQ(log.Count(engine::LogLevel::Error,
                            std::string(c.line) + "java.lang.IllegalStateException: bridge broke"),
                  1);
    }
}

TEST_F(OverseasTest, FailuresDuringSetUpLeaveTheBackendQuiet) {
    // A bridge class that cannot be opened: nothing is set up, every operation does nothing.
    {
        ASSERT_TRUE(platform::Platform::Configure(
            {{"javaFaults", Json::array({{{"class", kBridge + "Ads.AppOpenAd"}}})}}));
        engine::LogCapture log;
        Start();
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "OverseasAdsSdk OnInit error: "), 1);
        EXPECT_EQ(Calls("OverSeasAdsManager.InitSdkByActivity"), 0);
    }
    // No host activity: logged, no singletons, no ads for the run.
    {
        Restart();
        platform::Platform::EditConfig([](platform::PlatformConfig& c) { c.activityMissing = true; });
        engine::LogCapture log;
        Start();
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "host activity not found"), 1);
        Seconds(1.5);
        backend->ShowReward();
        backend->ShowInterstitial();
        backend->ShowAppOpen(true);
        backend->ShowBanner();
        EXPECT_FALSE(backend->RewardAdsReady());
        EXPECT_FALSE(backend->hasRewarded() || backend->hasInterstitial() || backend->hasAppOpen());
        EXPECT_TRUE(BridgeCalls().empty());
    }
    // The banner's set-up fails at init-complete: logged, the app-open steps before it stand, the banner's
    // request after it is skipped.
    {
        Restart();
        ASSERT_TRUE(platform::Platform::Configure(
            {{"javaFaults", Json::array({{{"class", kBridge + "Ads.TemplateAds"}, {"method", "Init"}}})}}));
        engine::LogCapture log;
        Start();
        Seconds(0.7);
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "OverseasAdsSdk initComplete error: "), 1);
        EXPECT_TRUE(backend->splashInited());
        EXPECT_EQ(Calls("Ads.TemplateAds.SetCallback") + Calls("Ads.TemplateAds.reqTemplateAd"), 0);
    }
}

TEST_F(OverseasTest, ABackendGoneBeforeTheSdkInitialisedIgnoresTheLateCallbackButTheRewardStillCounts) {
    Start();
    backend.reset();
    Seconds(1.2);
    EXPECT_EQ(trace.Count("java", kBridge + "Interface.SdkInitCallBack.onInitComplete"), 1);
    EXPECT_EQ(Calls("Ads.AppOpenAd.Init") + Calls("Ads.TemplateAds.getInstance"), 0);

    // The ad the bridge holds still pays when it is shown later (another backend's show, same bridge).
    int rewards = 0;
    AdsLogic::SetReward([&] { ++rewards; }, AdsRewardType::SkipLevel);
    platform::AndroidJavaClass(kBridge + "Ads.RewardedAd")
        .CallStatic<platform::AndroidJavaObject>("getInstance")
        .Call("showRewardAd");
    Seconds(0.2);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(Reports().back(), "Rewarded/Overseas_Rewarded_SkipLevel/0/USD/VEXA");
}

TEST_F(OverseasTest, AReportTheTrackerDropsIsLoggedAsAFailureAndTheRewardStillArrives) {
    StartLoaded();
    VexaGameAnalyticsManager::ResetForTests();  // no live tracker: reports are dropped as not initialised
    engine::LogCapture log;
    int rewards = 0;
    AdsLogic::SetReward([&] { ++rewards; }, AdsRewardType::GetMoney);
    backend->ShowReward();
    Seconds(0.2);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(Exactly(log, "[VEXA Analytics] 激励视频广告展示追踪失败: VEXA Analytics not initialized"), 1);
    EXPECT_EQ(log.Count("激励视频广告展示追踪成功"), 0);
}

// The app's start-up hooks, the switch in the first scene picking the overseas SDK, the facade and the
// game scene, headless on the stand-ins.
class OverseasRoadTest : public OverseasTest {
protected:
    void SetUp() override {
        OverseasTest::SetUp();
        auto& registry = engine::Registry::Get();
        if (registry.Find("SDKSwitcher") == nullptr) SDPackage::RegisterComponents(registry);
        testsupport::WriteFile(TempDir() / "scenes/Loading.json", R"({"name": "Loading", "objects": [
            {"name": "SDKSwitcher", "components": [{"type": "SDKSwitcher"}]}]})");
        testsupport::WriteFile(TempDir() / "scenes/Game.json", R"({"name": "GameScene", "objects": []})");
        auto shipped = engine::Resources::LoadText("AdsSetting");
        Json asset = shipped ? Json::parse(shipped->text) : Json::object();
        asset["overseasAppId"] = "app-1";
        asset["overseasRewardId"] = "o-reward";
        asset["overseasInterstitialId"] = "o-inter";
        asset["overseasBannerId"] = "o-banner";
        asset["appOpenId"] = "open-unit";  // no overseas app-open unit: the AdMob one stands in
        testsupport::WriteFile(TempDir() / "AdsSetting.json", asset.dump(2));
        engine::Resources::SetRoot(TempDir().string());
        SDPackage::AdsInfoBase::ResetForTests();
        engine::SceneManager::SetBuildList({"scenes/Loading", "scenes/Game"});
        ConfigureAnalytics(GlobalProperties::targetId, GlobalProperties::vexa);
        SDPackage::RegisterStartupHooks();
        engine::StartupHooks::Run(engine::StartupMoment::SubsystemRegistration);
    }
    void TearDown() override {
        AdsManager::partnerTrackerSetup = nullptr;
        OverseasTest::TearDown();
    }
};

TEST_F(OverseasRoadTest, TheTestVariantRunsTheAdsThroughTheOverseasBridge) {
    engine::LogCapture log;
    engine::SceneManager::LoadScene(0);
    Seconds(0.3);
    AdsManager* ads = AdsManager::Instance();
    ASSERT_NE(ads, nullptr);
    EXPECT_EQ(ads->platform, AdsPlatform::Overseas);
    auto* overseas = dynamic_cast<OverseasAdsSdk*>(ads->mainAdsSDK());
    ASSERT_NE(overseas, nullptr);
    EXPECT_EQ(Exactly(log, "test Vexa"), 1);
    EXPECT_EQ(trace.Find("java", kBridge + "OverSeasAdsManager.InitSdkByActivity")[0].args[1], "app-1");

    // The SDK initialises; the start-up app-open ad (AdMob's unit) shows and closes, the banner shows.
    Seconds(2.5);
    EXPECT_TRUE(overseas->splashInited());
    EXPECT_EQ(trace.Find("java", kBridge + "Ads.AppOpenAd.SetPosId")[0].args[0], "open-unit");
    EXPECT_TRUE(ads->RewardAdsIsReady());

    // The game scene: app-open ads blocked, the banner asked for once more.
    engine::SceneManager::LoadScene(1);
    Frames(2);
    EXPECT_TRUE(AdsLogic::AppOpenStopped());
    EXPECT_EQ(Calls("Ads.TemplateAds.reqTemplateAd"), 2);

    // The rewarded doubling through the facade: the exposure pays once, on the main thread.
    int money = 0;
    bool onMain = false;
    ads->ShowReward(AdsRewardType::DoubleMoney, [&] {
        money += 5;
        onMain = engine::MainThread::IsMainThread();
    });
    Seconds(1.5);
    EXPECT_EQ(money, 5);
    EXPECT_TRUE(onMain);

    // An interstitial once the cool-down has passed; the reward restarted it.
    ads->ShowInterstitial();
    EXPECT_EQ(Calls("Ads.InterstitialAd.showInterstitialAd"), 0);
    Seconds(30.0);
    ads->ShowInterstitial();
    EXPECT_EQ(Calls("Ads.InterstitialAd.showInterstitialAd"), 1);
    Seconds(1.5);

    // Back from the background with pattern "1": app-open ads open again and one is shown.
    engine::Engine::SetPaused(true);
    Frames(1);
    engine::Engine::SetPaused(false);
    Frames(3);
    EXPECT_EQ(Calls("Ads.AppOpenAd.resumeShowAppOpenAd"), 1);
    Seconds(1.5);

    // The second banner is exposed when its load completes, after the rewarded ad has begun.
    EXPECT_EQ(Reports(),
              (std::vector<std::string>{
                  "App Open/Overseas_AppOpen/0/USD/VEXA", "Banner/Overseas_Banner/0/USD/VEXA",
                  "Rewarded/Overseas_Rewarded_DoubleMoney/0/USD/VEXA", "Banner/Overseas_Banner/0/USD/VEXA",
                  "Interstitial/Overseas_Interstitial/0/USD/VEXA", "App Open/Overseas_AppOpen/0/USD/VEXA"}));
    EXPECT_EQ(money, 5);
    EXPECT_EQ(log.Count("追踪失败"), 0);
}

}  // namespace
}  // namespace sdktest

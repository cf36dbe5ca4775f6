// The AdMob backend on the mobile-ads stand-in, whose callbacks arrive on its worker thread: load order,
// the shared back-off, app-open shows, show failures, the handlers' analytics and revenue reports.
#include <gtest/gtest.h>

#include <atomic>

#include "AnalyticsFixture.h"
#include "engine/core/MainThread.h"
#include "sdk/Ads/AdmobAdsSdk.h"

namespace sdktest {
namespace {

using SDPackage::AdmobAdsSdk;
using SDPackage::AdsLogic;
using Json = nlohmann::ordered_json;
using VexaVesk::Analytics::VexaGameAnalyticsManager;

// A presenter the test drives by hand (main thread).
class HandPresenter : public platform::AdPresenter {
public:
    void ShowFullScreen(const platform::FullScreenAd& ad, platform::FullScreenCallbacks callbacks) override {
        shown.push_back(ad);
        open = std::move(callbacks);
    }
    void ShowBanner(bool visible) override { banner = visible; }
    void Click() { open.onClicked(); }
    void Reward() { open.onRewardGranted(); }
    void Close() { open.onClosed(); }

    std::vector<platform::FullScreenAd> shown;
    platform::FullScreenCallbacks open;
    bool banner = false;
};

class AdmobTest : public AnalyticsTest {
protected:
    void SetUp() override {
        AnalyticsTest::SetUp();
        SDPackage::AdsInfoSetting s;
        s.bannerId = "banner-unit";
        s.interstitialId = "inter-unit";
        s.rewardId = "reward-unit";
        s.appOpenId = "open-unit";
        setting = UseSetting(s);
        engine::Object::Create("Pacing")->AddComponent<PacingDriver>();
        // Firebase passes its check, so the backend's timing events are sent.
        FirebaseAnalyticsService::WireUp();
        FirebaseAutoInitializer::EnsureInitialized();
        // The partner tracker exists and has its id, as after start-up.
        VexaGameAnalyticsManager::Instance();
        Frames(2);
    }
    void TearDown() override {
        backend.reset();
        AnalyticsTest::TearDown();
    }
    AdmobAdsSdk& Start() {
        backend = std::make_unique<AdmobAdsSdk>(setting);
        backend->OnInit();
        return *backend;
    }
    // Start, then let every format load (init 0.3 s, loads 0.5 s).
    AdmobAdsSdk& StartLoaded() {
        Start();
        EXPECT_TRUE(
            FramesUntil([&] { return backend->RewardAdsReady() && backend->hasInterstitialAd(); }, 2.0));
        return *backend;
    }
    std::vector<std::string> MainAdmobCalls() const {
        std::vector<std::string> out;
        for (auto& e : trace.Find("admob"))
            if (e.thread == "main") out.push_back(e.call);
        return out;
    }
    std::vector<std::string> AdEvents() const {
        std::vector<std::string> out;
        for (auto& e : trace.Find("gameanalytics", "NewAdEvent"))
            out.push_back(e.args.dump());
        return out;
    }
    static std::string AdEvent(const char* action, const char* type, const std::string& placement) {
        return Json::array({action, type, "admob", placement}).dump();
    }
    std::vector<double> Times(const std::string& call) const {
        std::vector<double> out;
        for (auto& e : trace.Find("admob", call))
            out.push_back(e.t);
        return out;
    }

    std::shared_ptr<SDPackage::AdsInfoSetting> setting;
    std::unique_ptr<AdmobAdsSdk> backend;
};

TEST_F(AdmobTest, InitialisationThenLoadsInOrderOnTheMainThread) {
    engine::LogCapture log;
    Start();
    EXPECT_FALSE(backend->hasBannerView());  // nothing before the SDK says it is ready
    backend->ShowBanner();                   // no view yet: skipped
    ASSERT_TRUE(FramesUntil([&] { return backend->RewardAdsReady() && backend->hasInterstitialAd(); }, 2.0));

    auto calls = MainAdmobCalls();
    std::vector<std::string> expected = {"MobileAds.Initialize", "AppOpenAd.Load",  "BannerView.Create",
                                         "BannerView.LoadAd",    "BannerView.Hide", "RewardedAd.Load",
                                         "InterstitialAd.Load"};
    ASSERT_GE(calls.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 7), expected);
    EXPECT_EQ(Exactly(log, "MobileAds Init Succeed"), 1);
    EXPECT_EQ(Exactly(log, "Creating banner view"), 1);
    EXPECT_EQ(Exactly(log, "Loading the rewarded ad."), 1);
    EXPECT_EQ(Exactly(log, "Loading the interstitial ad."), 1);
    EXPECT_EQ(log.Count("Rewarded ad loaded with response : "), 1);
    EXPECT_EQ(log.Count("Interstitial ad loaded with response : "), 1);
    EXPECT_EQ(log.Count("App open ad loaded with response : "), 1);

    // Each format is subscribed to impression revenue with its unit.
    std::vector<std::string> impressions;
    for (auto& e : trace.Find("gameanalytics", "SubscribeAdMobImpressions"))
        impressions.push_back(e.args.dump());
    EXPECT_EQ(impressions.size(), 4u);
    EXPECT_EQ(impressions[0], R"(["banner-unit","Banner"])");

    // Firebase timing events: the initialisation and one per loaded full-screen format.
    std::vector<std::string> timings;
    for (auto& e : trace.Find("firebase", "LogEvent")) {
        ASSERT_EQ(e.args.size(), 2u);
        timings.push_back(e.args[0].get<std::string>() + " " + e.args[1].begin().key());
    }
    EXPECT_EQ(timings, (std::vector<std::string>{"AdmobInitElapsedTime value",
                                                 "AdmobAdsInitElapsedTime openAppElapsedTime",
                                                 "AdmobAdsInitElapsedTime RewardedElapsedTime",
                                                 "AdmobAdsInitElapsedTime InterstitialElapsedTime"}));
    auto init = trace.Find("firebase", "LogEvent")[0].args[1]["value"].get<double>();
    EXPECT_NEAR(init, 0.3, 0.05);

    // The first app-open ad is shown as soon as it has loaded: app-open ads are still open.
    EXPECT_EQ(trace.Count("admob", "AppOpenAd.Show"), 1);
}

TEST_F(AdmobTest, FirstAppOpenAfterTheBlockWaitsForAReturnToTheForeground) {
    AdsLogic::ExperienceProtection(false);  // the game scene has loaded
    StartLoaded();
    ASSERT_TRUE(backend->IsAppOpenAdAvailable());
    EXPECT_EQ(trace.Count("admob", "AppOpenAd.Show"), 0);
    // Unblocking alone shows nothing: the first show is not retried.
    AdsLogic::ExperienceProtection(true);
    Seconds(1.0);
    EXPECT_EQ(trace.Count("admob", "AppOpenAd.Show"), 0);

    // Back in the foreground while blocked: nothing; unblocked: shown.
    AdsLogic::ExperienceProtection(false);
    platform::Platform::NotifyApplicationPause(true);
    platform::Platform::NotifyApplicationPause(false);
    Seconds(0.1);
    EXPECT_EQ(trace.Count("admob", "AppOpenAd.Show"), 0);
    AdsLogic::ExperienceProtection(true);
    platform::Platform::NotifyApplicationPause(true);
    platform::Platform::NotifyApplicationPause(false);
    Seconds(0.1);
    EXPECT_EQ(trace.Count("admob", "AppOpenAd.Show"), 1);
    // Closed: a new app-open ad loads at once, without the back-off.
    int loads = trace.Count("admob", "AppOpenAd.Load");
    ASSERT_TRUE(FramesUntil([&] { return trace.Count("admob", "AppOpenAd.Load") > loads; }, 2.0));
    EXPECT_EQ(backend->reloadTimes(), 0);
}

TEST_F(AdmobTest, BackoffIsSharedDoublesToSixtyFourAndARewardResetsIt) {
    EXPECT_EQ(AdmobAdsSdk::BackoffDelay(1), 2);
    EXPECT_EQ(AdmobAdsSdk::BackoffDelay(6), 64);
    EXPECT_EQ(AdmobAdsSdk::BackoffDelay(7), 64);
    EXPECT_EQ(AdmobAdsSdk::BackoffDelay(INT32_MAX), 64);

    setting->interstitialAdsCd = 0;  // every request passes the pacing check
    AdsLogic::ExperienceProtection(false);
    StartLoaded();
    std::vector<double> delays;
    for (int i = 0; i < 7; ++i) {
        ASSERT_TRUE(FramesUntil(
            [&] { return backend->hasInterstitialAd() && !Times("InterstitialAd.Load").empty(); }, 70.0));
        ASSERT_TRUE(FramesUntil([&] { return AdsLogic::GetCurrentInterTimer() > 0; }, 0.1));
        int loads = trace.Count("admob", "InterstitialAd.Load");
        int closes = trace.Count("admob", "InterstitialAd.OnAdFullScreenContentClosed");
        ASSERT_TRUE(
            FramesUntil([&] { return trace.Count("admob", "InterstitialAd.Load.complete") == loads; }, 1.0));
        backend->ShowInterstitial();
        ASSERT_TRUE(FramesUntil(
            [&] { return trace.Count("admob", "InterstitialAd.OnAdFullScreenContentClosed") > closes; },
            2.0));
        ASSERT_TRUE(FramesUntil([&] { return trace.Count("admob", "InterstitialAd.Load") > loads; }, 70.0));
        double closedAt = Times("InterstitialAd.OnAdFullScreenContentClosed").back();
        delays.push_back(Times("InterstitialAd.Load").back() - closedAt);
    }
    const double expected[] = {2, 4, 8, 16, 32, 64, 64};
    ASSERT_EQ(delays.size(), 7u);
    for (size_t i = 0; i < 7; ++i) {
        EXPECT_GE(delays[i], expected[i] - 0.001) << i;
        EXPECT_LE(delays[i], expected[i] + 0.06) << i;
    }
    EXPECT_EQ(backend->reloadTimes(), 7);

    // A rewarded reward sets the counter back: the rewarded reload after it waits 2 s.
    std::atomic<int> rewards{0};
    AdsLogic::SetReward([&] { rewards++; }, AdsRewardType::DoubleMoney);
    ASSERT_TRUE(backend->RewardAdsReady());
    int loads = trace.Count("admob", "RewardedAd.Load");
    backend->ShowReward();
    ASSERT_TRUE(FramesUntil([&] { return trace.Count("admob", "RewardedAd.Load") > loads; }, 5.0));
    EXPECT_EQ(rewards.load(), 1);
    EXPECT_EQ(backend->reloadTimes(), 1);
    double rewardedDelay =
        Times("RewardedAd.Load").back() - Times("RewardedAd.OnAdFullScreenContentClosed").back();
    EXPECT_NEAR(rewardedDelay, 2.0, 0.06);
}

TEST_F(AdmobTest, RewardedFailingToOpenReportsThePendingTypeAndReloadsWithoutReward) {
    auto presenter = std::make_shared<HandPresenter>();
    platform::Platform::SetPresenter(presenter);
    setting->interstitialAdsCd = 0;
    AdsLogic::ExperienceProtection(false);
    StartLoaded();
    Frames(1);
    backend->ShowInterstitial();  // on screen: a second full-screen ad cannot open
    Frames(2);
    ASSERT_EQ(presenter->shown.size(), 1u);

    engine::LogCapture log;
    bool rewarded = false;
    AdsLogic::SetReward([&] { rewarded = true; }, AdsRewardType::SkipLevel);
    int loads = trace.Count("admob", "RewardedAd.Load");
    backend->ShowReward();
    Frames(3);
    EXPECT_EQ(presenter->shown.size(), 1u);
    EXPECT_EQ(
        log.Count(engine::LogLevel::Error, "Rewarded ad failed to open full screen content with error : "),
        1);
    auto events = AdEvents();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), AdEvent("FailedShow", "RewardedVideo", "SkipLevel"));
    // The failure is handled on the main thread, with the back-off.
    EXPECT_EQ(trace.Find("gameanalytics", "NewAdEvent").back().thread, "main");
    EXPECT_EQ(backend->reloadTimes(), 1);
    ASSERT_TRUE(FramesUntil([&] { return trace.Count("admob", "RewardedAd.Load") > loads; }, 3.0));
    EXPECT_FALSE(rewarded);
    EXPECT_TRUE(AdsLogic::HasPendingReward());  // still pending until a reward or a new request
}

TEST_F(AdmobTest, HandlersReportAdEventsAndRevenueWhereTheyArrive) {
    auto presenter = std::make_shared<HandPresenter>();
    platform::Platform::SetPresenter(presenter);
    AdsLogic::ExperienceProtection(false);
    StartLoaded();

    // Rewarded: opened and paid on show, a click, the reward, the close.
    engine::LogCapture log;
    bool onMain = false;
    int rewards = 0;
    AdsLogic::SetReward(
        [&] {
            onMain = engine::MainThread::IsMainThread();
            ++rewards;
        },
        AdsRewardType::DoubleMoney);
    backend->ShowReward();
    Frames(2);
    presenter->Click();
    Frames(1);
    presenter->Reward();
    presenter->Close();
    Frames(3);
    EXPECT_EQ(rewards, 1);
    EXPECT_TRUE(onMain);
    EXPECT_EQ(AdEvents(), (std::vector<std::string>{AdEvent("Show", "RewardedVideo", "DoubleMoney"),
                                                    AdEvent("Clicked", "RewardedVideo", "DoubleMoney")}));
    for (auto& e : trace.Find("gameanalytics", "NewAdEvent"))
        EXPECT_EQ(e.thread, "worker");
    auto revenue = trace.Find("java", "com.tarnix.track.TrackUtils.trackAdExposeRevenue");
    ASSERT_EQ(revenue.size(), 1u);
    EXPECT_EQ(revenue[0].thread, "worker");
    EXPECT_EQ(revenue[0].args.dump(), Json::array({"com.penroad.game", "7d3c2a91-5b4e-4f6a-8e21-c0d9b8a7f615",
                                                   25000, "Micro_USD", "Rewarded", "DoubleMoney", "Admob"})
                                          .dump());
    EXPECT_EQ(Exactly(log, "Report Revenue"), 1);
    EXPECT_EQ(Exactly(log, "Rewarded ad full screen content closed."), 1);
    EXPECT_EQ(backend->reloadTimes(), 1);

    // Interstitial after the cool-down: fixed placement; the paid event reports its format.
    trace.Clear();
    Seconds(31.0);
    backend->ShowInterstitial();
    Frames(2);
    presenter->Click();
    presenter->Close();
    Frames(2);
    EXPECT_EQ(AdEvents(), (std::vector<std::string>{AdEvent("Show", "Interstitial", "Interstitial"),
                                                    AdEvent("Clicked", "Interstitial", "Interstitial")}));
    revenue = trace.Find("java", "com.tarnix.track.TrackUtils.trackAdExposeRevenue");
    ASSERT_EQ(revenue.size(), 1u);
    EXPECT_EQ(revenue[0].args[2], 12000);
    EXPECT_EQ(revenue[0].args[4], "Interstitial");

    // Banner: shown when the pacing rules allow, paid once on screen; a click opens and closes its page,
    // which schedules a reload and applies the banner state at once; the reload hides it again.
    trace.Clear();
    log.Clear();
    AdsLogic::NormalBannerCondition(true);
    backend->ShowBanner();
    Frames(2);
    EXPECT_TRUE(presenter->banner);
    revenue = trace.Find("java", "com.tarnix.track.TrackUtils.trackAdExposeRevenue");
    ASSERT_EQ(revenue.size(), 1u);
    EXPECT_EQ(revenue[0].args[4], "Banner");
    EXPECT_EQ(revenue[0].args[5], "Banner");
    EXPECT_EQ(Exactly(log, "Banner view paid 1500 USD."), 1);
    platform::Platform::ClickBanner();
    Frames(3);
    EXPECT_EQ(AdEvents(), (std::vector<std::string>{AdEvent("Clicked", "Banner", "Banner"),
                                                    AdEvent("Show", "Banner", "Banner")}));
    EXPECT_EQ(Exactly(log, "Banner view full screen content closed."), 1);
    EXPECT_TRUE(presenter->banner);
    int shows = trace.Count("admob", "BannerView.Show");
    EXPECT_GE(shows, 2);  // applied again at the close
    int bannerLoads = trace.Count("admob", "BannerView.LoadAd");
    EXPECT_EQ(backend->reloadTimes(), 3);  // the rewarded, the interstitial and now the banner: 8 s
    Seconds(7.9);
    EXPECT_EQ(trace.Count("admob", "BannerView.LoadAd"), bannerLoads);
    ASSERT_TRUE(FramesUntil([&] { return trace.Count("admob", "BannerView.LoadAd") > bannerLoads; }, 0.2));
    Frames(1);
    EXPECT_FALSE(presenter->banner);
    backend->ShowBanner();
    Frames(40);  // the new ad loads into the shown view
    EXPECT_TRUE(presenter->banner);

    // App-open: its own format and placement.
    trace.Clear();
    platform::Platform::NotifyApplicationPause(true);
    AdsLogic::ExperienceProtection(true);
    platform::Platform::NotifyApplicationPause(false);
    Frames(3);
    ASSERT_EQ(presenter->shown.back().kind, platform::AdKind::AppOpen);
    revenue = trace.Find("java", "com.tarnix.track.TrackUtils.trackAdExposeRevenue");
    ASSERT_EQ(revenue.size(), 1u);
    EXPECT_EQ(revenue[0].args[4], "App Open");
    EXPECT_EQ(revenue[0].args[5], "OpenApp");
    EXPECT_EQ(AdEvents(), (std::vector<std::string>{AdEvent("Show", "AppOpen", "OpenApp")}));
}

TEST_F(AdmobTest, FailedLoadsAreNotRetriedExceptTheBanners) {
    platform::Platform::EditConfig([](platform::PlatformConfig& c) {
        c.ads.interstitial.fill = false;
        c.ads.banner.fill = false;
    });
    engine::LogCapture log;
    AdsLogic::ExperienceProtection(false);
    Start();
    ASSERT_TRUE(FramesUntil([&] { return backend->RewardAdsReady(); }, 2.0));
    Seconds(0.5);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "interstitial ad failed to load an ad with error : "), 1);
    EXPECT_FALSE(backend->hasInterstitialAd());
    EXPECT_EQ(AdEvents(), (std::vector<std::string>{AdEvent("FailedShow", "Banner", "Banner")}));
    Seconds(10.0);
    EXPECT_EQ(trace.Count("admob", "InterstitialAd.Load"), 1);
    EXPECT_GE(trace.Count("admob", "BannerView.LoadAd"), 3);  // 2 s, then 4 s later

    // A permitted interstitial without an ad is lost: the timer has restarted.
    Seconds(25.0);
    backend->ShowInterstitial();
    EXPECT_EQ(Exactly(log, "Interstitial ad is not ready yet."), 1);
    EXPECT_LT(AdsLogic::GetCurrentInterTimer(), 0.001f);
}

TEST_F(AdmobTest, InitialisationAfterTheGameSceneLoadsTheBannerHiddenUntilAsked) {
    auto presenter = std::make_shared<HandPresenter>();
    platform::Platform::SetPresenter(presenter);
    AdsLogic::ExperienceProtection(false);
    AdsLogic::NormalBannerCondition(true);
    Start();
    backend->ShowBanner();  // the first-scene request: no view yet, nothing happens
    EXPECT_EQ(trace.Count("admob", "BannerView.Show"), 0);
    ASSERT_TRUE(FramesUntil([&] { return backend->RewardAdsReady(); }, 2.0));
    Frames(10);
    EXPECT_EQ(trace.Count("admob", "BannerView.Hide"), 1);
    EXPECT_FALSE(presenter->banner);
    EXPECT_EQ(trace.Count("admob", "BannerView.OnAdPaid"), 0);
    backend->ShowBanner();
    Frames(2);
    EXPECT_TRUE(presenter->banner);
    EXPECT_EQ(trace.Count("admob", "BannerView.OnAdPaid"), 1);
    // The pacing rules say no: hidden again, and the close button's hide action runs.
    int hides = 0;
    UIAds::NonActiveBtn.Add([&] { ++hides; });
    AdsLogic::NormalBannerCondition(false);
    backend->ShowBanner();
    Frames(1);
    EXPECT_FALSE(presenter->banner);
    EXPECT_EQ(hides, 1);
}

TEST_F(AdmobTest, ABackendDestroyedWithCallbacksInFlightIsLeftAlone) {
    Start();
    backend.reset();  // before the SDK's initialisation completes
    Seconds(1.5);
    EXPECT_EQ(trace.Count("admob", "RewardedAd.Load"), 0);

    StartLoaded();
    setting->interstitialAdsCd = 0;
    Frames(1);
    backend->ShowInterstitial();
    Frames(1);
    backend.reset();  // the ad on screen closes after its owner went
    Seconds(3.0);
    EXPECT_EQ(trace.Count("admob", "InterstitialAd.Load"), 1);  // the second start's, no reload
    EXPECT_EQ(AdsLogic::LoaderCount(), 0u);
}

}  // namespace
}  // namespace sdktest

// The mobile-ads stand-in: its callbacks arrive on the worker, after the configured delays, in order.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "PlatformFixture.h"
#include "platform/MobileAds.h"
#include "platform/Trace.h"

namespace platform_test {
namespace {

using namespace platform::admob;
using platform::Platform;
using platform::PlatformConfig;
using ::testing::ElementsAre;

class MobileAdsTest : public PlatformTest {
protected:
    // Subscribes `log` to every event of a full-screen ad.
    void Watch(const std::shared_ptr<FullScreenAdBase>& ad) {
        // The value is in micros of the currency: 12000 with USD is 0.012 dollars, logged as "paid
        // 12000 Estimated USD".
        ad->OnAdPaid.Add([this](const AdValue& v) {
            log.Add("paid " + std::to_string(v.Value) + " " + PrecisionName(v.Precision) + " " +
                    v.CurrencyCode);
        });
        ad->OnAdClicked.Add([this] { log.Add("clicked"); });
        ad->OnAdFullScreenContentOpened.Add([this] { log.Add("opened"); });
        ad->OnAdFullScreenContentClosed.Add([this] { log.Add("closed"); });
        ad->OnAdFullScreenContentFailed.Add(
            [this](const AdError& e) { log.Add("failed " + e.GetMessage()); });
    }
    template <class Ad>
    std::shared_ptr<Ad> LoadOne(const std::string& unit) {
        // The callback writes to this local by reference from the worker, so the load has to
        // finish within the Step below. A load delay above 0.6 s would leave the callback with a
        // variable that no longer exists.
        std::shared_ptr<Ad> loaded;
        Ad::Load(unit, AdRequest(), [&](std::shared_ptr<Ad> ad, std::optional<LoadAdError> error) {
            // An error decides the text, for example "load failed 1 " plus the message. The ad is
            // null in that case, and so is the result of LoadOne.
            log.Add(error ? "load failed " + std::to_string(error->GetCode()) + " " + error->GetMessage()
                          : "loaded");
            loaded = ad;  // the test reads it after Step, which waits for the worker
        });
        Step(0.6);
        return loaded;
    }
    CallLog log;
};

TEST_F(MobileAdsTest, InitialiseCompletesOffTheMainThreadAfterItsDelay) {
    MobileAds::Initialize([this](const InitializationStatus&) { log.Add("init"); });
    Step(0.2);
    EXPECT_EQ(log.Size(), 0u);
    // Nothing at 0.2 s and one call at 0.4 s places the initialisation delay between the two.
    Step(0.2);
    ASSERT_EQ(log.Size(), 1u);
    EXPECT_FALSE(log.Calls()[0].onMain);
}

TEST_F(MobileAdsTest, InterstitialLifecycleOnTheWorker) {
    auto ad = LoadOne<InterstitialAd>("inter-unit");
    ASSERT_NE(ad, nullptr);
    EXPECT_TRUE(ad->CanShowAd());
    EXPECT_EQ(ad->AdUnitId(), "inter-unit");
    EXPECT_THAT(ad->GetResponseInfo().ToString(), ::testing::HasSubstr("desktop-1"));
    Watch(ad);
    ad->Show();
    // Checked without a Step: the ad counts as used as soon as Show is called, before any event
    // has arrived.
    EXPECT_FALSE(ad->CanShowAd()) << "an ad shows once";
    Step(0.5);
    EXPECT_THAT(log.Names(), ElementsAre("loaded", "opened", "paid 12000 Estimated USD"));
    Step(0.6);  // the default presenter closes after 1 s
    EXPECT_THAT(log.Names(), ElementsAre("loaded", "opened", "paid 12000 Estimated USD", "closed"));
    EXPECT_EQ(log.OnMainCount(), 0);

    // A second Show does not throw; it is answered by the failed event on the same ad.
    ad->Show();
    Step(0.05);
    EXPECT_EQ(log.Names().back(), "failed The ad has already been shown.");
}

TEST_F(MobileAdsTest, RewardArrivesBeforeCloseOnlyAfterTheCountdown) {
    struct Case {
        double headless;
        bool rewarded;
    };
    // The reward countdown is 0.5 s, so an ad open for 1.0 s grants the reward and one closed at
    // 0.3 s does not.
    for (Case c : {Case{1.0, true}, Case{0.3, false}}) {
        // Each case starts from a reset platform and an empty log. The reset goes before
        // EditConfig so that the case's own settings are the ones in force.
        Platform::ResetForTests();
        log.Clear();
        Platform::EditConfig([&](PlatformConfig& cfg) {
            cfg.headlessAdSeconds = c.headless;
            cfg.ads.rewarded.paidMicros = 777;
            cfg.ads.rewarded.paidPrecision = 3;
            cfg.ads.rewarded.paidCurrency = "EUR";
        });
        auto ad = LoadOne<RewardedAd>("reward-unit");
        ASSERT_NE(ad, nullptr);
        Watch(ad);
        ad->Show([this](const Reward& r) { log.Add("reward " + r.Type); });
        // Long enough for both cases, since the longer ad closes after 1.0 s.
        Step(1.2);
        if (c.rewarded) {
            // In "reward reward" the first word is the handler's prefix and the second is the
            // reward's type.
            EXPECT_THAT(log.Names(),
                        ElementsAre("loaded", "opened", "paid 777 Precise EUR", "reward reward", "closed"));
        } else {
            EXPECT_THAT(log.Names(), ElementsAre("loaded", "opened", "paid 777 Precise EUR", "closed"));
        }
        EXPECT_EQ(log.OnMainCount(), 0);
    }
}

TEST_F(MobileAdsTest, LoadFailuresCarryTheConfiguredCode) {
    Platform::EditConfig([](PlatformConfig& c) {
        c.ads.appOpen.fill = false;
        c.ads.appOpen.errorCode = 2;
        c.ads.appOpen.errorMessage = "Network error.";
        c.ads.appOpen.loadDelay = 0.25;
    });
    AppOpenAd::Load("open-unit", AdRequest(),
                    [this](std::shared_ptr<AppOpenAd> ad, std::optional<LoadAdError> e) {
                        // A failed load must give both a null ad and an error; anything else is
                        // logged as "unexpected".
                        log.Add(ad == nullptr && e ? e->ToString() : "unexpected");
                    });
    Step(0.2);
    EXPECT_EQ(log.Size(), 0u);
    // 0.2 + 0.1 = 0.3 s passes the 0.25 s delay, so a failure waits as long as a load does.
    Step(0.1);
    ASSERT_EQ(log.Size(), 1u);
    EXPECT_THAT(log.Names()[0], ::testing::HasSubstr("\"Code\":2"));
    EXPECT_THAT(log.Names()[0], ::testing::HasSubstr("Network error."));

    // Only app-open ads were set to fail, so this failure comes from the empty unit id.
    auto none = LoadOne<InterstitialAd>("");
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(log.Names().back(), "load failed 1 Invalid request: the ad unit id is empty.");
}

TEST_F(MobileAdsTest, ManualPresenterDrivesClicksRewardAndClose) {
    auto presenter = std::make_shared<ManualPresenter>();
    Platform::SetPresenter(presenter);
    auto rewarded = LoadOne<RewardedAd>("reward-unit");
    auto inter = LoadOne<InterstitialAd>("inter-unit");
    ASSERT_TRUE(rewarded && inter);
    Watch(rewarded);
    rewarded->Show([this](const Reward&) { log.Add("reward"); });
    // Watch is not used on this ad: its lines would mix with those of the rewarded one, so the
    // prefix tells them apart.
    inter->OnAdFullScreenContentFailed.Add(
        [this](const AdError& e) { log.Add("inter failed " + e.GetMessage()); });
    inter->Show();  // only one full-screen ad at a time
    Step(0.05);
    ASSERT_EQ(presenter->shown.size(), 1u);
    EXPECT_EQ(presenter->shown[0].kind, platform::AdKind::Rewarded);
    EXPECT_EQ(presenter->shown[0].rewardCountdownSeconds, 0.5);
    presenter->Click();
    // Only 0.05 s has passed of the 0.5 s countdown; the presenter grants the reward when told to,
    // without waiting for it.
    presenter->Reward();
    presenter->Reward();  // granted once
    presenter->Close();
    presenter->Close();  // closed once
    Step(0.05);
    EXPECT_THAT(log.Names(), ElementsAre("loaded", "loaded", "opened", "paid 25000 Estimated USD",
                                         "inter failed Another full screen ad is already showing.", "clicked",
                                         "reward", "closed"));
}

TEST_F(MobileAdsTest, BannerShowsWhenLoadedAndVisiblePaysOnceAndReportsClicks) {
    auto presenter = std::make_shared<ManualPresenter>();
    Platform::SetPresenter(presenter);
    auto banner = BannerView::Create("banner-unit", AdSize::IABBanner(), AdPosition::Bottom);
    EXPECT_EQ(banner->GetSize().Width, 320);
    banner->OnAdPaid.Add([this](const AdValue& v) { log.Add("paid " + std::to_string(v.Value)); });
    banner->OnAdClicked.Add([this] { log.Add("clicked"); });
    banner->OnAdFullScreenContentOpened.Add([this] { log.Add("opened"); });
    banner->OnAdFullScreenContentClosed.Add([this] { log.Add("closed"); });
    banner->OnBannerAdLoadFailed.Add(
        [this](const LoadAdError& e) { log.Add("load failed " + e.GetMessage()); });

    banner->LoadAd(AdRequest());
    // Called before the load completes, so the hidden state has to be remembered and applied when
    // the banner arrives.
    banner->Hide();  // as the backend does after each load
    Step(0.6);
    EXPECT_TRUE(presenter->banner.empty()) << "loaded but hidden";
    banner->Show();
    Step(0.05);
    banner->Hide();
    // No Step lies between Hide and Show, yet both changes must reach the presenter, giving true,
    // false, true.
    banner->Show();
    Step(0.05);
    EXPECT_THAT(presenter->banner, ElementsAre(true, false, true));
    Platform::ClickBanner();
    Step(0.05);
    // The banner was shown twice but paid once, and one click yields clicked, opened and closed.
    EXPECT_THAT(log.Names(), ElementsAre("paid 1500", "clicked", "opened", "closed"));
    EXPECT_EQ(log.OnMainCount(), 0);

    Platform::EditConfig([](PlatformConfig& c) { c.ads.banner.fill = false; });
    banner->LoadAd(AdRequest());
    Step(0.6);
    EXPECT_EQ(log.Names().back(), "load failed No fill.");
    // A failed reload takes the visible strip down instead of leaving the old banner up.
    EXPECT_EQ(presenter->banner.back(), false);
    banner->Destroy();
    Platform::ClickBanner();
    Step(0.05);
    EXPECT_EQ(log.Names().back(), "load failed No fill.") << "no clicks on a destroyed banner";
}

TEST_F(MobileAdsTest, AppStateAndAdInspector) {
    AppStateEventNotifier::AppStateChanged().Add(
        [this](AppState s) { log.Add(s == AppState::Foreground ? "foreground" : "background"); });
    Platform::NotifyApplicationPause(true);
    Platform::NotifyApplicationPause(false);
    // The SDK is not initialised yet, so the inspector reports an error; the same call after
    // Initialize gives no error and logs "ok".
    MobileAds::OpenAdInspector(
        [this](const std::optional<AdInspectorError>& e) { log.Add(e ? e->GetMessage() : "ok"); });
    Step(0.05);
    // A null callback is accepted, and the 0.4 s that follow cover the initialisation delay.
    MobileAds::Initialize(nullptr);
    Step(0.4);
    MobileAds::OpenAdInspector(
        [this](const std::optional<AdInspectorError>& e) { log.Add(e ? e->GetMessage() : "ok"); });
    Step(0.05);
    EXPECT_THAT(log.Names(),
                ElementsAre("background", "foreground", "The Mobile Ads SDK is not initialized.", "ok"));
    EXPECT_EQ(log.OnMainCount(), 0);
}

TEST_F(MobileAdsTest, CallsFromAnotherThreadAreSafe) {
    // A backend may load or show from a callback thread; nothing here may race.
    std::shared_ptr<InterstitialAd> ad = LoadOne<InterstitialAd>("inter-unit");
    ASSERT_NE(ad, nullptr);
    Watch(ad);
    // The lambda holds its own shared_ptr, so the ad stays alive while the other thread uses it.
    std::thread other([ad] {
        ad->Show();
        // With no callback this load adds nothing to the log, so the expected list has a single
        // "loaded".
        InterstitialAd::Load("inter-unit", AdRequest(), nullptr);
    });
    // Joining first means both calls have been made before Step moves time on.
    other.join();
    Step(1.2);
    EXPECT_THAT(log.Names(), ElementsAre("loaded", "opened", "paid 12000 Estimated USD", "closed"));
}

}  // namespace
}  // namespace platform_test

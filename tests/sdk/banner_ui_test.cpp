/*
 * Runs the interstitial countdown and the banner's close button through simulated time and checks
 * what appears on screen. The countdown's timer is reached through static calls, while the panel,
 * text and fill belong to a helper component, so a helper is made before time runs. At zero the
 * countdown asks the ads facade for an interstitial, and an ad that is shown sets the timer back.
 * The close button is driven by two static events that follow the banner, and a tap on it hides
 * the banner for a configured time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SdkFixture.h"
#include "engine/core/Time.h"
#include "engine/object/Object.h"
#include "sdk/OverSeasAd/GlobalProperties.h"

using namespace SDPackage;
using Placeholder = TestAdPlaceholders::FullScreen;

namespace {

class CountdownTest : public sdktest::FacadeTest {
protected:
    ForceInterstitialHelper* MakeHelper() {
        engine::Object* host = engine::Object::Create("ForceAds");
        engine::Object* panel = engine::Object::Create("CountDown", &host->transform());
        // The panel starts hidden, so the test can tell that the countdown itself brings it up.
        panel->SetActive(false);
        auto* helper = host->AddComponent<ForceInterstitialHelper>();
        helper->countDown = panel;
        panelRef = panel;
        return helper;
    }
    engine::Ref<engine::Object> panelRef;
};

TEST_F(CountdownTest, LastFiveSecondsShowOnThePanelAndZeroAsksForAnInterstitial) {
    ASSERT_NE(Decide(GlobalProperties::targetId, "ctrl"), nullptr);
    ForceInterstitialHelper* helper = MakeHelper();
    ForceInterstitialHelper::StartCountDown();
    EXPECT_FLOAT_EQ(ForceInterstitialHelper::GetTimer(), 60.0f);
    // 60 - 54.9 leaves 5.1, just above the five-second limit. The next 0.11 s brings it to 4.99,
    // and the panel appears.
    RunSeconds(54.9);
    EXPECT_FALSE(panelRef->activeSelf());
    EXPECT_NEAR(ForceInterstitialHelper::GetTimer(), 5.1f, 0.02f);
    RunSeconds(0.11);
    EXPECT_TRUE(panelRef->activeSelf());
    EXPECT_NEAR(helper->progressFill, 0.0f, 0.01f);
    EXPECT_EQ(helper->timeText, "5");
    RunSeconds(1.2);
    // The text is the nearest whole second: 4.99 reads "5", 3.79 reads "4" and 2.79 reads "3".
    EXPECT_EQ(helper->timeText, "4");
    EXPECT_NEAR(helper->progressFill, (5.0f - ForceInterstitialHelper::GetTimer()) / 5.0f, 1e-5f);
    RunSeconds(1.0);
    EXPECT_EQ(helper->timeText, "3");
    EXPECT_EQ(view.fullScreen(), Placeholder::None);
    RunSeconds(2.9);
    // At zero the panel hides, the interstitial (60 s since the last one) is allowed and restarts the timer.
    EXPECT_FALSE(panelRef->activeSelf());
    EXPECT_EQ(view.fullScreen(), Placeholder::Interstitial);
    EXPECT_GT(ForceInterstitialHelper::GetTimer(), 59.0f);
    // The ad that was shown also restarts the facade's own count of time since the last
    // interstitial.
    EXPECT_LT(AdsLogic::GetCurrentInterTimer(), 0.5f);

    struct Case {
        float timer, fill;
        const char* text;
    };
    for (const auto& c :
         std::vector<Case>{{5, 0, "5"}, {2.5f, 0.5f, "3"}, {0.4f, 0.92f, "0"}, {-1, 1, "-1"}}) {
        EXPECT_NEAR(ForceInterstitialHelper::ProgressFill(c.timer), c.fill, 1e-5f);
        EXPECT_EQ(ForceInterstitialHelper::TimeText(c.timer), c.text);
    }
}

TEST_F(CountdownTest, RefusedRequestRepeatsEachFrameUntilTheCoolDownAllowsIt) {
    AdsInfoSetting s;
    // The cool-down is longer than the 60 s countdown, so the requests made from zero onwards are
    // refused at first.
    s.interstitialAdsCd = 100;
    UseSetting(s);
    ASSERT_NE(Decide(GlobalProperties::targetId, "ctrl"), nullptr);
    MakeHelper();
    ForceInterstitialHelper::StartCountDown();
    RunSeconds(70);
    EXPECT_EQ(view.fullScreen(), Placeholder::None);
    EXPECT_NEAR(ForceInterstitialHelper::GetTimer(), -10.0f, 0.05f);  // stays counting below zero
    EXPECT_FALSE(panelRef->activeSelf());
    // Now 101 s have passed and the cool-down of 100 is over. The repeated request succeeds
    // without another StartCountDown, and the timer is back near 59.
    RunSeconds(31);
    EXPECT_EQ(view.fullScreen(), Placeholder::Interstitial);
    EXPECT_GT(ForceInterstitialHelper::GetTimer(), 58.0f);
    EXPECT_LE(ForceInterstitialHelper::GetTimer(), 60.0f);
}

TEST_F(CountdownTest, RewardResetsStopKeepsTimeScaleZeroHoldsAndNoFacadeIsHarmless) {
    AdsManager* ads = Decide(GlobalProperties::targetId, "ctrl");
    ASSERT_NE(ads, nullptr);
    MakeHelper();
    ForceInterstitialHelper::StartCountDown();
    RunSeconds(10);
    EXPECT_NEAR(ForceInterstitialHelper::GetTimer(), 50.0f, 0.05f);
    ads->ShowReward(AdsRewardType::GetMoney, [] {});
    // The timer goes back to 60 when the reward is earned, before the ad is closed.
    view.PressReward();
    EXPECT_FLOAT_EQ(ForceInterstitialHelper::GetTimer(), 60.0f);
    view.Close();

    RunSeconds(5);
    ForceInterstitialHelper::StopCountDown();
    float kept = ForceInterstitialHelper::GetTimer();
    RunSeconds(3);
    EXPECT_FLOAT_EQ(ForceInterstitialHelper::GetTimer(), kept);
    // Showing a forced interstitial refills the timer and also switches the stopped countdown on
    // again.
    ads->ShowForceInterstitial();
    EXPECT_FLOAT_EQ(ForceInterstitialHelper::GetTimer(), 60.0f);
    EXPECT_TRUE(ForceInterstitialHelper::IsEnabled());

    // The countdown runs on scaled time, so five seconds at scale 0 take nothing from it. The
    // scale is global and is put back before the next steps.
    engine::Time::SetTimeScale(0);
    RunSeconds(5);
    EXPECT_FLOAT_EQ(ForceInterstitialHelper::GetTimer(), 60.0f);
    engine::Time::SetTimeScale(1);
    ads->StopForceInterstitial();
    EXPECT_FALSE(ForceInterstitialHelper::IsEnabled());

    Restart();
    MakeHelper();
    ForceInterstitialHelper::StartCountDown();
    RunSeconds(61);
    EXPECT_LT(ForceInterstitialHelper::GetTimer(), 0.0f);  // no facade: nothing to ask, nothing breaks
}

class UIAdsTest : public sdktest::FacadeTest {
protected:
    UIAds* MakeCloseButton() {
        engine::Object* host = engine::Object::Create("BannerUI");
        engine::Object* btn = engine::Object::Create("BannerHideBtn", &host->transform());
        auto* ui = host->AddComponent<UIAds>();
        ui->bannerHideBtn = btn;
        button = btn;
        RunFrames(1);  // its start
        return ui;
    }
    engine::Ref<engine::Object> button;
};

TEST_F(UIAdsTest, ButtonFollowsTheBannerOnlyInSpecialPreinstalledBuilds) {
    struct Case {
        bool sp;
        bool shownAfterActive;
    };
    for (const auto& c : std::vector<Case>{{false, false}, {true, true}}) {
        // Each round needs a fresh start, so that the setting and the button of the round before
        // have no effect on it.
        Restart();
        AdsInfoSetting s;
        s.preinstalledSp = c.sp;
        UseSetting(s);
        MakeCloseButton();
        // The button object is created active; the component's start has hidden it, whatever the
        // setting says.
        EXPECT_FALSE(button->activeSelf());
        UIAds::ActiveBtn.Invoke();
        EXPECT_EQ(button->activeSelf(), c.shownAfterActive);
        UIAds::NonActiveBtn.Invoke();
        EXPECT_FALSE(button->activeSelf());
    }
}

TEST_F(UIAdsTest, TapHidesTheBannerForBannerShowCdThenBringsItBack) {
    AdsInfoSetting s;
    s.preinstalledSp = true;
    s.bannerShowCd = 20;
    UseSetting(s);
    AdsManager* ads = Decide(GlobalProperties::targetId, "ctrl");
    ASSERT_NE(ads, nullptr);
    UIAds* ui = MakeCloseButton();
    ads->ShowBanner(true);
    EXPECT_TRUE(view.bannerShown());
    EXPECT_TRUE(button->activeSelf());

    ui->OnClickBannerHide();
    EXPECT_FALSE(view.bannerShown());
    EXPECT_FALSE(button->activeSelf());
    // The two waits enclose the configured 20 s: still hidden at 19.9, back at 20.1. The button
    // returns with the banner.
    RunSeconds(19.9);
    EXPECT_FALSE(view.bannerShown());
    RunSeconds(0.2);
    EXPECT_TRUE(view.bannerShown());
    EXPECT_TRUE(button->activeSelf());

    engine::Destroy(&ui->gameObject());
    RunFrames(1);
    // The events are static and outlive the component. If it did not remove its listeners when
    // destroyed, the next banner call would reach an object that is gone.
    EXPECT_TRUE(UIAds::ActiveBtn.Empty());
    EXPECT_TRUE(UIAds::NonActiveBtn.Empty());
    ads->ShowBanner(false);  // no live button: the backend's calls skip it
    EXPECT_FALSE(view.bannerShown());
}

}  // namespace

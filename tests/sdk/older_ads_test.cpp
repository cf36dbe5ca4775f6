// The older ad manager base: its registration, the remote pacing values, the reward placement, the time-scale
// helpers and the forced-interstitial countdown on its "CountDown" panel.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "SdkFixture.h"
#include "engine/audio/Audio.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "platform/GameAnalytics.h"
#include "sdk/MAXSdkPack/Ads/BaseAdsManager.h"

namespace sdktest {
namespace {

// A manager that fills in the operations the base leaves empty, counting the calls.
class CountingAdsManager : public BaseAdsManager {
public:
    static void Describe(engine::Fields<CountingAdsManager>&) {}
    void InitSDK() override { ++inits; }
    // Stores the time of each request, not just a count, so that the countdown test can measure
    // the distance between two of them.
    void ShowInterstitial() override { interstitialsAt.push_back(engine::Time::time()); }
    void PlayerRewardAds() override {
        ++rewardShows;
        // Pays at once, inside the show call, so a test can check the reward on the next line
        // without running frames.
        if (rewardCallback) rewardCallback();
    }
    int inits = 0;
    int rewardShows = 0;
    std::vector<float> interstitialsAt;
};

// The registered manager and the pacing values are static and would leak from one test into the
// next. They are therefore reset on set-up, tear-down and restart.
class OlderAdsTest : public SdkTest {
protected:
    void SetUp() override {
        SdkTest::SetUp();
        BaseAdsManager::ResetForTests();
    }
    void TearDown() override {
        // Tests leave the time scale at 0.5 or pass through 0; a scale left at 0 would freeze
        // scaled time for whatever runs next.
        engine::Time::SetTimeScale(1);
        SdkTest::TearDown();
        BaseAdsManager::ResetForTests();
    }
    void Restart() override {
        SdkTest::Restart();
        BaseAdsManager::ResetForTests();
    }
    // Adding the component wakes it at once: on return the registration and the reading of the
    // remote values are done. Its start follows in the next frame.
    CountingAdsManager* Make(const char* name = "AdsManager") {
        return engine::Object::Create(name)->AddComponent<CountingAdsManager>();
    }
    // CountDown (active) / CountDown (hidden) / [Bar with an Image, Label / [Title, Seconds with a Text]].
    void MakePanel() {
        // Outer and inner object share the name because the panel is looked up as
        // "CountDown/CountDown". The outer one stays active and only the inner one is shown and
        // hidden.
        engine::Object* root = engine::Object::Create("CountDown");
        engine::Object* view = engine::Object::Create("CountDown", &root->transform());
        view->SetActive(false);
        bar = engine::Object::Create("Bar", &view->transform())->AddComponent<engine::ui::Image>();
        engine::Object* label = engine::Object::Create("Label", &view->transform());
        engine::Object::Create("Title", &label->transform());
        seconds = engine::Object::Create("Seconds", &label->transform())->AddComponent<engine::ui::Text>();
        panel = view;
    }

    engine::Ref<engine::Object> panel;
    engine::Ref<engine::ui::Image> bar;
    engine::Ref<engine::ui::Text> seconds;
};

TEST_F(OlderAdsTest, TheFirstToWakeRegistersReadsTheRemoteValuesAndASecondRemovesItself) {
    engine::LogCapture log;
    CountingAdsManager* first = Make();
    EXPECT_EQ(BaseAdsManager::INSTANCE(), first);
    EXPECT_EQ(first->inits, 1);
    EXPECT_EQ(engine::Time::targetFrameRate(), 60);
    EXPECT_EQ(trace.Count("gameanalytics", "Initialize"), 1);
    // Before the remote configs the SDK answers the defaults: the countdown becomes 15 s, AFK 20 s.
    EXPECT_FLOAT_EQ(BaseAdsManager::INTER_ADS, 25);
    EXPECT_EQ(BaseAdsManager::START_ADS_LV, 3);
    EXPECT_FLOAT_EQ(BaseAdsManager::AFK_ADS, 20);
    EXPECT_FLOAT_EQ(BaseAdsManager::FORCE_ADS, 15);
    EXPECT_EQ(CountExact(log, "25_3"), 1);
    EXPECT_EQ(CountExact(log, "20_15"), 1);
    EXPECT_EQ(CountExact(log, "Base Ads Manager Init Success!"), 1);
    EXPECT_EQ(first->GaSdkName(), "admob");
    EXPECT_FALSE(first->RewardedAdsIsReady());

    // Held as a Ref, which turns false when the object is destroyed; a raw pointer would dangle
    // after the next frame. The duplicate is switched off at once but goes away only when a frame
    // runs.
    engine::Ref<engine::Object> second = &Make("SecondAds")->gameObject();
    EXPECT_FALSE(second->activeSelf());
    RunFrames(1);
    EXPECT_FALSE(second);
    EXPECT_EQ(BaseAdsManager::INSTANCE(), first);
    EXPECT_EQ(CountExact(log, "Base Ads Manager Init Success!"), 1);
}

// A missing key and a bad value end differently. Without AFK_ADS the SDK answers its default and
// the result is 20; with "x" the parse fails and the value held before the read, 30, stays. Spaces
// around a number are accepted, as " 90 " shows, but "2.5" is refused for the whole-number level.
TEST_F(OlderAdsTest, RemoteValuesAreParsedAndABadOneKeepsTheValueBeforeIt) {
    struct Case {
        nlohmann::ordered_json remote;
        float inter;
        int startLevel;
        float afk, force;
    };
    const std::vector<Case> cases{
        {{{"START_ADS_LV", "7"}}, 25, 7, 20, 15},
        {{{"INTER_ADS", "12.5"}, {"AFK_ADS", "45"}, {"FORCE_ADS", " 90 "}}, 12.5f, 3, 45, 90},
        // Not numbers, a fraction for a whole number: each keeps what it had, the others are still read.
        {{{"INTER_ADS", "abc"}, {"START_ADS_LV", "2.5"}, {"AFK_ADS", "x"}, {"FORCE_ADS", "30"}},
         25,
         3,
         30,
         30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.remote.dump());
        Restart();
        ConfigureAnalytics("", "", c.remote, 0.1);
        // Analytics is started by hand and given 0.2 s, longer than the 0.1 configured, before the
        // manager exists. The manager reads the values as it wakes, so one made earlier would see
        // only the defaults.
        platform::GameAnalytics::Initialize();
        RunSeconds(0.2);
        CountingAdsManager* ads = Make();
        EXPECT_FLOAT_EQ(BaseAdsManager::INTER_ADS, c.inter);
        EXPECT_EQ(ads->ReturnADStartLvl(), c.startLevel);
        EXPECT_FLOAT_EQ(BaseAdsManager::AFK_ADS, c.afk);
        EXPECT_FLOAT_EQ(BaseAdsManager::FORCE_ADS, c.force);
    }
}

TEST_F(OlderAdsTest, RewardPlacementsAndTheRewardedRequest) {
    using RT = BaseAdsManager::RewardType;
    CountingAdsManager* ads = Make();
    const std::pair<RT, const char*> placements[] = {
        {RT::GetMoney, "Get_Money"},
        {RT::DoubleMoney, "Double_Money"},
        {RT::SkipLevel, "Skip_Level"},
        {RT::Test, "Test"},
        {RT::Null, ""},
    };
    for (auto [type, placement] : placements) {
        // A new counter for each placement, so a callback left over from the round before can't
        // hide a missing one.
        int paid = 0;
        ads->ShowRewardAds(type, [&] { ++paid; });
        EXPECT_EQ(BaseAdsManager::GetGAPlacementByRewardType(), placement);
        EXPECT_EQ(paid, 1);
    }
    EXPECT_EQ(ads->rewardShows, 5);
}

TEST_F(OlderAdsTest, TimeHelpersStopAndRestoreTheTimeScaleOfTheStart) {
    // Set before the start runs, since that is when the scale is remembered. A value other than 1
    // tells restoring the old scale from simply setting it to 1.
    engine::Time::SetTimeScale(0.5f);
    CountingAdsManager* ads = Make();
    RunFrames(1);  // its start keeps the time scale
    EXPECT_FLOAT_EQ(ads->originTimeScale, 0.5f);
    ads->StopTime();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0);
    EXPECT_TRUE(engine::Audio::IsPaused());
    ads->ResetTime();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.5f);
    EXPECT_FALSE(engine::Audio::IsPaused());
    ads->OnApplicationPauseOnAds(true);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0);
    EXPECT_TRUE(engine::Audio::IsPaused());
    ads->OnApplicationPauseOnAds(false);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.5f);
    EXPECT_FALSE(engine::Audio::IsPaused());
}

TEST_F(OlderAdsTest, CountdownShowsItsLastFiveSecondsAsksAtFourteenNineAndStartsTheNext) {
    MakePanel();
    CountingAdsManager* ads = Make();
    RunFrames(1);
    ASSERT_FLOAT_EQ(BaseAdsManager::FORCE_ADS, 15);
    float start = engine::Time::time();
    ads->showForceInterstitial();
    EXPECT_TRUE(ads->crunning);
    ads->showForceInterstitial();  // one countdown at a time

    std::vector<std::string> texts;
    float shownAt = -1;
    // The request is due about 14.9 s in, so a limit of 14.95 s is passed only if it fails to
    // come.
    while (engine::Time::time() - start < 14.95f && ads->interstitialsAt.empty()) {
        RunFrames(1);
        if (shownAt < 0 && panel->activeSelf()) shownAt = engine::Time::time() - start;
        if (panel->activeSelf() && (texts.empty() || texts.back() != seconds->text))
            texts.push_back(seconds->text);
        if (panel->activeSelf()) {
            // The bar fills over the last five seconds: 12 s in, 3 s remain and the fill is 1 - 3
            // / 5 = 0.4. The tolerance of 0.03 equals 0.15 s.
            EXPECT_NEAR(bar->fillAmount, 1 - (15 - (engine::Time::time() - start)) / 5, 0.03f);
        }
    }
    EXPECT_NEAR(shownAt, 10.0f, 0.03f);
    // Only changes of the text are collected. There is no "0", because the countdown ends with
    // about 0.1 s left, while the text still reads "1".
    EXPECT_EQ(texts, (std::vector<std::string>{"5", "4", "3", "2", "1"}));
    ASSERT_EQ(ads->interstitialsAt.size(), 1u);
    // The countdown also counts the frame it started in.
    float counted = ads->interstitialsAt[0] - start + 1.0f / 90;
    EXPECT_GT(counted, 14.9f);
    EXPECT_LT(counted, 14.92f);
    // The panel hid and the next countdown already runs.
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(ads->crunning);
    RunSeconds(15.0);
    ASSERT_EQ(ads->interstitialsAt.size(), 2u);
    EXPECT_NEAR(ads->interstitialsAt[1] - ads->interstitialsAt[0], 14.9f, 0.03f);

    // Stopped: no more; a paused game holds the countdown.
    ads->stopForceInterstitial();
    EXPECT_FALSE(ads->crunning);
    // Longer than a whole countdown, so one that had survived the stop would have added a request.
    RunSeconds(20.0);
    EXPECT_EQ(ads->interstitialsAt.size(), 2u);
    ads->showForceInterstitial();
    // The countdown uses scaled time: 20 s at scale 0 add nothing, and the 15 s after it bring
    // exactly one request.
    engine::Time::SetTimeScale(0);
    RunSeconds(20.0);
    EXPECT_EQ(ads->interstitialsAt.size(), 2u);
    engine::Time::SetTimeScale(1);
    RunSeconds(15.0);
    EXPECT_EQ(ads->interstitialsAt.size(), 3u);
}

TEST_F(OlderAdsTest, WithoutItsPanelTheCountdownStillEndsInAnInterstitialAndANoLengthOneCanRestart) {
    engine::LogCapture log;
    CountingAdsManager* ads = Make();
    ads->showForceInterstitial();
    RunSeconds(15.0);
    EXPECT_EQ(ads->interstitialsAt.size(), 1u);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "no \"CountDown/CountDown\" panel"), 1);

    ads->stopForceInterstitial();
    // The length is static and is changed only after the stop, so no running countdown is
    // involved. With 0 the countdown ends without asking for an ad and clears crunning, which lets
    // the next call start without another stop.
    BaseAdsManager::FORCE_ADS = 0;  // a remote value of 0: nothing to count
    ads->showForceInterstitial();
    RunFrames(2);
    EXPECT_FALSE(ads->crunning);
    EXPECT_EQ(ads->interstitialsAt.size(), 1u);
    BaseAdsManager::FORCE_ADS = 2;
    ads->showForceInterstitial();
    RunSeconds(2.0);
    EXPECT_EQ(ads->interstitialsAt.size(), 2u);
}

}  // namespace
}  // namespace sdktest

/*
 * Drives the static ad-pacing logic with hand-fed time and checks when ads may show, when loaders
 * run and how rewards are delivered. One OnUpdate call advances the interstitial timer and the
 * play clock, runs loaders that have come due and drains the ThreadedCallback queue, so a test
 * steps through frames without waiting. Stored level and play time are read when the settings are
 * installed, so tests that need them write to AdsStore before calling UseSetting.
 * AdsInfoBase::Setting() exposes the live settings, which some tests change halfway to show which
 * values are read on use.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "SdkFixture.h"
#include "engine/core/Log.h"
#include "engine/settings/Settings.h"

using namespace SDPackage;
using engine::LogCapture;
using engine::LogLevel;

namespace {

class PacingTest : public sdktest::SdkTest {};

// A refused check leaves the timer alone, while a successful one sets it to zero. That is why 30 +
// 0.02 passes, an immediate second call fails, and the next pass needs a whole new wait: 29 is
// refused, 29 + 1.5 = 30.5 is accepted.
TEST_F(PacingTest, InterstitialNeedsStrictlyMoreThanTheCoolDownAndPassingRestartsTheTimer) {
    UseSetting();
    AdsLogic::OnUpdate(30.0f);
    EXPECT_FALSE(AdsLogic::InterstitialCheck());  // exactly 30 s is refused
    EXPECT_FLOAT_EQ(AdsLogic::GetCurrentInterTimer(), 30.0f);
    AdsLogic::OnUpdate(0.02f);
    EXPECT_TRUE(AdsLogic::InterstitialCheck());
    EXPECT_EQ(AdsLogic::GetCurrentInterTimer(), 0.0f);
    EXPECT_FALSE(AdsLogic::InterstitialCheck());
    AdsLogic::OnUpdate(29.0f);
    EXPECT_FALSE(AdsLogic::InterstitialCheck());
    AdsLogic::OnUpdate(1.5f);
    EXPECT_TRUE(AdsLogic::InterstitialCheck());
}

TEST_F(PacingTest, PreinstallLevelGatesAreStrictAndClosedWithoutAStoredLevel) {
    AdsInfoSetting s;
    s.preinstalled = true;  // defaults: interstitial 5, banner 6, app-open 15
    struct Case {
        int storedLevel;  // -1: nothing stored
        bool inter, banner, appOpen;
    };
    // Rows sit on both sides of each threshold: 4 and 5 for the interstitial, 5 and 6 for the
    // banner, 14 and 15 for app-open. A gate is closed below its start level and open on reaching
    // it.
    const std::vector<Case> cases{
        {-1, false, false, false}, {4, false, false, false}, {5, true, false, false},
        {6, true, true, false},    {14, true, true, false},  {15, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.storedLevel));
        // Clears the level left by the previous row; the -1 row in particular needs an empty
        // store.
        engine::Settings::DeleteAll();
        if (c.storedLevel >= 0) AdsStore::SaveCurrentLevel(c.storedLevel);
        UseSetting(s);
        EXPECT_EQ(AdsLogic::PreinstallInterstitialLogic(), c.inter);
        EXPECT_EQ(AdsLogic::PreinstallBannerLogic(), c.banner);
        EXPECT_EQ(AdsLogic::PreinstallAppOpenLogic(), c.appOpen);
    }
    // A closed gate refuses the interstitial whatever the timer says, and the timer keeps counting.
    engine::Settings::DeleteAll();
    UseSetting(s);
    // With the ordinary banner condition met, the level gate alone can be what makes BannerCheck
    // refuse below.
    AdsLogic::NormalBannerCondition(true);
    AdsLogic::OnUpdate(100.0f);
    EXPECT_FALSE(AdsLogic::InterstitialCheck());
    EXPECT_FLOAT_EQ(AdsLogic::GetCurrentInterTimer(), 100.0f);
    EXPECT_FALSE(AdsLogic::BannerCheck());
    EXPECT_FALSE(AdsLogic::AppOpenCheck());
    // The level the game reports opens them.
    AdsLogic::SetLevel(15);
    EXPECT_TRUE(AdsLogic::BannerCheck());
    EXPECT_TRUE(AdsLogic::AppOpenCheck());
    // Passes with no further OnUpdate, because the 100 s gathered behind the closed gate still
    // count.
    EXPECT_TRUE(AdsLogic::InterstitialCheck());
}

TEST_F(PacingTest, PreinstallTimeGatesCountStoredPlusCurrentMinutes) {
    AdsInfoSetting s;
    s.preinstalled = true;
    // Switches the start values from levels to minutes of play, compared with GameTime() in
    // seconds.
    s.adsStartModel = true;
    s.interstitialAdsStartLevel = 5;  // 300 s
    AdsStore::SaveGameTime(200.0f);
    UseSetting(s);
    EXPECT_FLOAT_EQ(AdsLogic::GameTime(), 200.0f);
    // 200 stored + 99.5 played = 299.5 s, just short of the 300 s gate.
    AdsLogic::OnUpdate(99.5f);
    EXPECT_FALSE(AdsLogic::PreinstallInterstitialLogic());
    EXPECT_FALSE(AdsLogic::InterstitialCheck());  // the 30 s cool-down has passed, the gate has not
    AdsLogic::OnUpdate(0.5f);                     // exactly 300 s: not below, so open
    EXPECT_TRUE(AdsLogic::PreinstallInterstitialLogic());
    EXPECT_TRUE(AdsLogic::InterstitialCheck());
    EXPECT_FALSE(AdsLogic::PreinstallBannerLogic());   // 6 minutes
    EXPECT_FALSE(AdsLogic::PreinstallAppOpenLogic());  // 15 minutes
    // Start values too large for minutes-to-seconds in int stay closed instead of wrapping.
    AdsInfoBase::Setting()->bannerAdsStartLevel = 2147483647;
    // 2147483647 * 60 does not fit in 32 bits and would wrap to -60, a threshold that 300 s of
    // play has long passed, so the gate would wrongly open.
    EXPECT_FALSE(AdsLogic::PreinstallBannerLogic());

    AdsInfoSetting plain;  // not preinstalled: always open
    plain.adsStartModel = true;
    // Drops the stored 200 s, so the open gates below cannot be credited to play time.
    engine::Settings::DeleteAll();
    UseSetting(plain);
    EXPECT_TRUE(AdsLogic::PreinstallInterstitialLogic());
    EXPECT_TRUE(AdsLogic::PreinstallBannerLogic());
    EXPECT_TRUE(AdsLogic::PreinstallAppOpenLogic());
}

TEST_F(PacingTest, SpecialPreinstallUsesTheFreshmanCoolDownAndBothBannerConditions) {
    AdsInfoSetting s;
    s.preinstalledSp = true;
    UseSetting(s);
    EXPECT_EQ(AdsLogic::InterstitialCd(), 90);
    // 31 s would satisfy the ordinary 30 s cool-down, so the refusal shows that the 90 s one is in
    // force.
    AdsLogic::OnUpdate(31.0f);
    EXPECT_FALSE(AdsLogic::InterstitialCheck());
    AdsLogic::OnUpdate(59.0f);
    EXPECT_FALSE(AdsLogic::InterstitialCheck());  // exactly 90
    AdsLogic::OnUpdate(0.25f);
    EXPECT_TRUE(AdsLogic::InterstitialCheck());
    AdsLogic::SetLevel(15);  // interstitialAdsSecondLevel
    EXPECT_EQ(AdsLogic::InterstitialCd(), 30);

    struct Case {
        bool sp, normal, preinstall, shown;
    };
    // With sp set, the banner needs both conditions. Without it, the normal condition decides
    // alone and the preinstall one is ignored, as the last two rows show.
    for (const auto& c : std::vector<Case>{{true, true, true, true},
                                           {true, true, false, false},
                                           {true, false, true, false},
                                           {false, true, false, true},
                                           {false, false, true, false}}) {
        AdsInfoBase::Setting()->preinstalledSp = c.sp;
        AdsLogic::NormalBannerCondition(c.normal);
        AdsLogic::PreinstallBannerCondition(c.preinstall);
        EXPECT_EQ(AdsLogic::BannerCheck(), c.shown) << c.sp << c.normal << c.preinstall;
    }
}

TEST_F(PacingTest, AppOpenProtectionBlocksAndUnblocksOnlyWhenAskedFor) {
    UseSetting();
    EXPECT_TRUE(AdsLogic::AppOpenCheck());
    AdsLogic::ExperienceProtection(false);
    EXPECT_FALSE(AdsLogic::AppOpenCheck());
    AdsLogic::ExperienceProtection(true);
    EXPECT_TRUE(AdsLogic::AppOpenCheck());

    AdsInfoSetting off;
    off.needAppOpenAdsProtection = false;
    AdsLogic::ResetForTests();
    UseSetting(off);
    // The same call that blocked app-open ads above has no effect once needAppOpenAdsProtection is
    // off.
    AdsLogic::ExperienceProtection(false);
    EXPECT_TRUE(AdsLogic::AppOpenCheck());
    EXPECT_FALSE(AdsLogic::AppOpenStopped());
}

// A loader is due when its delay is reached, not exceeded: 1.99 + 0.01 runs both 2 s loaders. One
// added by a running loader is left for the next update even with a delay of 0.
TEST_F(PacingTest, LoadersDueInOneFrameRunLastAddedFirstAndNewOnesWaitAFrame) {
    UseSetting();
    std::vector<std::string> ran;
    AdsLogic::AddAdLoader(2, [&] { ran.push_back("first"); });
    AdsLogic::AddAdLoader(2, [&] {
        ran.push_back("second");
        AdsLogic::AddAdLoader(0, [&] { ran.push_back("added while running"); });
    });
    AdsLogic::AddAdLoader(4, [&] { ran.push_back("later"); });
    AdsLogic::OnUpdate(1.99f);
    EXPECT_TRUE(ran.empty());
    AdsLogic::OnUpdate(0.01f);
    EXPECT_EQ(ran, (std::vector<std::string>{"second", "first"}));
    // A zero-length frame is enough for the nested loader, since it waits for another update and
    // not for time.
    AdsLogic::OnUpdate(0.0f);
    EXPECT_EQ(ran.back(), "added while running");
    AdsLogic::OnUpdate(2.0f);
    EXPECT_EQ(ran.back(), "later");
    EXPECT_EQ(ran.size(), 4u);
    EXPECT_EQ(AdsLogic::LoaderCount(), 0u);
}

TEST_F(PacingTest, AThrowingLoaderOrActionIsLoggedOnceAndTheRestStillRun) {
    UseSetting();
    LogCapture log;
    int loaders = 0, actions = 0;
    AdsLogic::AddAdLoader(1, [&] { ++loaders; });
    // Placed between two good loaders, so whichever direction the list is walked, one of them
    // still has to run after the throw.
    AdsLogic::AddAdLoader(1, [] { throw std::runtime_error("loader boom"); });
    AdsLogic::AddAdLoader(1, [&] { ++loaders; });
    ThreadedCallback::AddCallback([&] { ++actions; });
    ThreadedCallback::AddCallback([] { throw std::runtime_error("action boom"); });
    ThreadedCallback::AddCallback([&] {
        ++actions;
        ThreadedCallback::AddCallback([&] { actions += 100; });  // waits for the next drain
    });
    AdsLogic::OnUpdate(1.0f);
    EXPECT_EQ(loaders, 2);
    EXPECT_EQ(actions, 2);
    EXPECT_EQ(log.Count(LogLevel::Error, "loader boom"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "action boom"), 1);
    EXPECT_EQ(ThreadedCallback::Pending(), 1u);
    // The second update runs only the action queued during the first drain: 2 + 100 = 102.
    AdsLogic::OnUpdate(1.0f);
    EXPECT_EQ(actions, 102);
    EXPECT_EQ(loaders, 2);
    EXPECT_EQ(log.Count("boom"), 2);  // nothing reran
}

TEST_F(PacingTest, RewardIsQueuedOnceClearedAndRestartsBothTimers) {
    UseSetting();
    ForceInterstitialHelper::StartCountDown();
    int runs = 0, other = 0;
    AdsLogic::SetReward([&] { ++other; }, AdsRewardType::GetMoney);
    AdsLogic::SetReward([&] { ++runs; }, AdsRewardType::DoubleMoney);  // replaces the first
    EXPECT_EQ(AdsLogic::GetRewardType(), "DoubleMoney");
    AdsLogic::OnUpdate(20.0f);
    // Changed in mid-countdown to tell a restart from a running timer: GetTimer stays at 60 until
    // SendReward restarts it at the new 45.
    AdsInfoBase::Setting()->forceAdsCd = 45;
    EXPECT_FLOAT_EQ(ForceInterstitialHelper::GetTimer(), 60.0f);
    AdsLogic::SendReward();
    EXPECT_FLOAT_EQ(ForceInterstitialHelper::GetTimer(), 45.0f);
    EXPECT_EQ(runs, 0);  // delivered through the queue, not at once
    EXPECT_EQ(AdsLogic::GetRewardType(), "Null");
    EXPECT_EQ(AdsLogic::GetCurrentInterTimer(), 0.0f);
    AdsLogic::SendReward();  // nothing pending: nothing more
    AdsLogic::OnUpdate(0.1f);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(other, 0);
    AdsLogic::OnUpdate(0.1f);
    EXPECT_EQ(runs, 1);

    struct Case {
        AdsRewardType type;
        bool withCallback;
    };
    // A reward needs both a type other than Null and a callback; each row lacks one of them, so
    // nothing is delivered.
    for (const auto& c : std::vector<Case>{{AdsRewardType::Null, true}, {AdsRewardType::SkipLevel, false}}) {
        int n = 0;
        AdsLogic::OnUpdate(12.0f);
        // The lambda is wrapped explicitly because a lambda and nullptr have no common type for
        // the conditional operator.
        AdsLogic::SetReward(c.withCallback ? std::function<void()>([&] { ++n; }) : nullptr, c.type);
        AdsLogic::SendReward();
        AdsLogic::OnUpdate(0.1f);
        EXPECT_EQ(n, 0);
        EXPECT_FLOAT_EQ(AdsLogic::GetCurrentInterTimer(), 0.1f);  // the timer still restarted
    }
}

TEST_F(PacingTest, PlayClockAndLevelComeFromTheStoreAndSurviveARestart) {
    AdsStore::SaveGameTime(42.5f);
    AdsStore::SaveCurrentLevel(9);
    engine::Settings::ResetForTests();  // as a new process: read back from the file
    UseSetting();
    EXPECT_FLOAT_EQ(AdsLogic::GameTime(), 42.5f);
    EXPECT_EQ(AdsLogic::CurrentLevel(), 9);
    AdsLogic::OnUpdate(7.5f);
    EXPECT_FLOAT_EQ(AdsStore::LoadGameTime(), 42.5f);  // only saved when asked
    AdsLogic::GameTimeSaver();
    // Dropping the in-memory settings makes the next read prove that 42.5 + 7.5 = 50 reached the
    // file.
    engine::Settings::ResetForTests();
    EXPECT_FLOAT_EQ(engine::Settings::GetFloat("GameTime"), 50.0f);

    // Values that cannot be play time or a level read as none.
    engine::Settings::SetFloat("GameTime", -30.0f);
    engine::Settings::SetString("AdCurrentLevel", "seven");
    // Initialising again rereads the store, so the bad values replace the 50 s and level 9 held so
    // far with zero.
    AdsLogic::OnInit(AdsInfoBase::Setting());
    EXPECT_EQ(AdsLogic::GameTime(), 0.0f);
    EXPECT_EQ(AdsLogic::CurrentLevel(), 0);
}

// Values outside the enum, made here by casts, come back as decimal text, including the negative
// one.
TEST(RewardTypeNames, NamesAreThePlacementsAndUnknownValuesTheirNumbers) {
    struct Case {
        AdsRewardType type;
        const char* name;
    };
    for (const auto& c : std::vector<Case>{{AdsRewardType::Null, "Null"},
                                           {AdsRewardType::GetMoney, "GetMoney"},
                                           {AdsRewardType::DoubleMoney, "DoubleMoney"},
                                           {AdsRewardType::Test, "Test"},
                                           {AdsRewardType::SkipLevel, "SkipLevel"},
                                           {AdsRewardType::UpGradeFitnessRoom, "UpGradeFitnessRoom"},
                                           {AdsRewardType::UpgradeAniLv, "UpgradeAniLv"},
                                           {static_cast<AdsRewardType>(23), "23"},
                                           {static_cast<AdsRewardType>(-1), "-1"}})
        EXPECT_EQ(ToString(c.type), c.name);
    // Pins the numeric value as well as the name, so renumbering the enum fails here.
    EXPECT_EQ(static_cast<int>(AdsRewardType::SkipLevel), 13);
    EXPECT_EQ(ToString(AdsPlatform::Overseas), "Overseas");
}

}  // namespace

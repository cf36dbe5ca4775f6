// The win and fail panels, played through taps on the real scene.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Files.h"
#include "engine/object/Object.h"
#include "game/Game/GameManager.h"
#include "game/Panel/EndPanel.h"
#include "game/Panel/FailPanel.h"
#include "game/Panel/GamePanel.h"
#include "game/Panel/ShowMoney.h"
#include "game/ProjectBase/Event/EventCenter.h"
#include "game/SDK/GameServices.h"
#include "game/UserData.h"
#include "sdk/Ads/AdsLogic.h"
#include "support/GameFixture.h"

namespace {

using gametest::GameSceneTest;

// Keeps the name given to each ProgressionComplete call, in order, so a test can check both how
// often a win was reported and for which level. It overrides that one service and leaves the rest
// of IGameServices at its defaults.
class CompleteCounter : public IGameServices {
public:
    std::vector<std::string> completes;
    void ProgressionComplete(const std::string& name) override { completes.push_back(name); }
};

// A wait of `s` seconds ends on the first whole frame at or after it.
double Waited(double s) {
    // Works in frames of 1/90 s: 0.1 s is 9 frames and stays 0.1, while 0.05 s is 4.5 frames and
    // becomes 5, about 0.0556 s. Taking off a thousandth of a frame stops a product that rounding
    // left just above a whole number from costing an extra frame.
    return std::ceil(s * 90 - 1e-3) / 90;
}

std::string Record(const std::filesystem::path& file) {
    // A missing file reads as empty text, which matches none of the expected openings, so the
    // comparison fails instead of crashing.
    auto text = engine::ReadFile(file.string());
    return text ? *text : "";
}

// Puts a fresh CompleteCounter in place of the game's services before each test, and gives the
// tests one shared way to reach the opened win panel.
class EndPanelTest : public GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        services = std::make_shared<CompleteCounter>();
        GameServices::Set(services);
    }
    // Wins the level with `coins` gathered and waits until the panel has opened.
    EndPanel& Win(int coins) {
        // The count has to be set before Success, because the win reward is checked against it.
        gm().collectCoinNum = coins;
        gm().Success();
        RunSeconds(2.0);
        // The panel may open a few frames after the two seconds, so up to 0.2 s more is allowed.
        // Exactly one showing is expected.
        EXPECT_TRUE(RunUntil([&] { return endShows() == 1; }, 0.2));
        RunSeconds(0.4);  // the opening scale
        return *EndPanel::GetInstance();
    }
    std::shared_ptr<CompleteCounter> services;
};

TEST_F(EndPanelTest, ClaimPaysOnceWritesTheMoneyFirstAndTheCoinFlightThenAdvancesTheLevel) {
    SaveLevel(1);
    LoadGameScene();
    // Drops sounds played while loading, so the counts below cover the win and the claim alone.
    engine::Audio::ClearPlayed();
    EndPanel& end = Win(3);
    EXPECT_EQ(PlayCount("WinSound1"), 1);
    // A base of 10 to 13 plus one for each gathered coin: with 3 coins the reward lies between 13
    // and 16.
    EXPECT_GE(end.reward, 10 + 3);
    EXPECT_LE(end.reward, 13 + 3);
    EXPECT_EQ(end.rewardMoney->text, std::to_string(end.reward));
    EXPECT_EQ(end.nowMoney->text, "0");
    EXPECT_TRUE(end.winFX->activeSelf());  // shown once the panel has opened
    // Searching backwards from position 0 can match at the very start only, so a result of 0 means
    // the record begins with this text.
    EXPECT_EQ(Record(RecordFile()).rfind("{\"currentLevel\":1,\"currentMoney\":0,", 0), 0u);

    ASSERT_NO_FATAL_FAILURE(Tap(*end.btnClaim));
    // Both timings below are measured from this moment, just after the tap.
    double claimed = engine::Time::time();
    const int reward = end.reward;
    EXPECT_EQ(UserData::Instance().data.currentMoney, reward);
    // The claim's write comes before the next level's: money paid, level not yet advanced.
    EXPECT_EQ(
        Record(RecordFile()).rfind("{\"currentLevel\":1,\"currentMoney\":" + std::to_string(reward) + ",", 0),
        0u);
    EXPECT_EQ(services->completes, (std::vector<std::string>{"Level_1"}));
    EXPECT_EQ(PlayCount("ButtonUI"), 1);
    auto* flight = engine::FindObjectOfType<ShowMoney>();
    ASSERT_NE(flight, nullptr);
    EXPECT_EQ(flight->transform().parent(), end.frame.get());
    ASSERT_FALSE(flight->money.empty());
    const size_t coins = flight->money.size();

    ASSERT_NO_FATAL_FAILURE(Tap(*end.btnClaim));  // a second claim does nothing
    EXPECT_EQ(UserData::Instance().data.currentMoney, reward);
    EXPECT_EQ(engine::FindObjectsOfType<ShowMoney>().size(), 1u);
    EXPECT_EQ(services->completes.size(), 1u);

    // The money text changes only when the last coin arrives: 0.1 s, then a coin each 0.05 s, 1.2 s each.
    const double lastStarts = Waited(0.1) + Waited(0.05) * static_cast<double>(coins - 1);
    ASSERT_TRUE(RunUntil([&] { return end.nowMoney->text != "0"; }, 3.0));
    // With 5 coins, for example, the last one starts at 0.1 + 4 x 0.0556 = 0.322 s and lands 1.2 s
    // later, at about 1.522 s. The tolerance is a little over two frames.
    EXPECT_NEAR(engine::Time::time() - claimed, lastStarts + 1.2, 0.025);
    EXPECT_EQ(end.nowMoney->text, std::to_string(reward));
    for (auto& coin : flight->money)
        EXPECT_FALSE(coin->activeSelf());
    EXPECT_EQ(PlayCount("Coin"), static_cast<int>(coins));
    EXPECT_EQ(UserData::Instance().data.currentLevel, 1);

    // 2.2 s after the last coin's wait the next level is built under the closing panel.
    ASSERT_TRUE(RunUntil([&] { return UserData::Instance().data.currentLevel == 2; }, 3.0));
    // The wait after the last coin is rounded up to whole frames too: with 5 coins, 0.322 + 0.056
    // + 2.2 gives about 2.578 s after the claim.
    EXPECT_NEAR(engine::Time::time() - claimed, lastStarts + Waited(0.05) + 2.2, 0.025);
    EXPECT_EQ(
        Record(RecordFile()).rfind("{\"currentLevel\":2,\"currentMoney\":" + std::to_string(reward) + ",", 0),
        0u);
    EXPECT_EQ(gm().collectCoinNum, 0);
    EXPECT_EQ(GamePanel::GetInstance()->txtLevel->text, "Level 2");
    RunSeconds(0.4);
    EXPECT_FALSE(end.gameObject().activeSelf());
    EXPECT_FALSE(end.winFX->activeSelf());
    RunSeconds(2.0);
    EXPECT_EQ(engine::FindObjectOfType<ShowMoney>(), nullptr);  // the flight is gone 2 s after it ended
}

TEST_F(EndPanelTest, FiveTimesPaysFiveRewardsOnceEarnedAndTheClaimThenDoesNothing) {
    AttachTestAds();
    SaveLevel(1);
    LoadGameScene();
    EndPanel& end = Win(2);
    adView.Close();  // the panel's interstitial, if the pacing allowed it
    // Copied before the ad, since the panel's reward text changes to five times this amount.
    const int reward = end.reward;
    ASSERT_NO_FATAL_FAILURE(Tap(*end.btnAds));
    ASSERT_TRUE(adView.rewardButtonVisible());
    EXPECT_EQ(SDPackage::AdsLogic::GetRewardType(), "DoubleMoney");
    EXPECT_EQ(services->completes.size(), 1u);  // sent at the click, whatever the ad does
    EXPECT_EQ(UserData::Instance().data.currentMoney, 0);
    adView.PressReward();
    RunFrames(2);
    EXPECT_EQ(UserData::Instance().data.currentMoney, 5 * reward);
    EXPECT_EQ(end.rewardMoney->text, std::to_string(5 * reward));
    EXPECT_EQ(
        Record(RecordFile()).rfind("{\"currentLevel\":1,\"currentMoney\":" + std::to_string(5 * reward), 0),
        0u);
    adView.Close();
    // Once the reward is paid both buttons are spent: neither tap may add money, report the level
    // again or start a second coin flight.
    ASSERT_NO_FATAL_FAILURE(Tap(*end.btnClaim));
    ASSERT_NO_FATAL_FAILURE(Tap(*end.btnAds));
    EXPECT_EQ(UserData::Instance().data.currentMoney, 5 * reward);
    EXPECT_EQ(services->completes.size(), 1u);
    EXPECT_EQ(engine::FindObjectsOfType<ShowMoney>().size(), 1u);
    ASSERT_TRUE(RunUntil([&] { return UserData::Instance().data.currentLevel == 2; }, 4.0));
    EXPECT_EQ(UserData::Instance().data.currentMoney, 5 * reward);
}

TEST_F(EndPanelTest, AClosedRewardedAdLeavesTheClaimAndWithoutAFacadeFiveTimesDoesNothing) {
    AttachTestAds();
    SaveLevel(1);
    LoadGameScene();
    EndPanel& end = Win(0);
    adView.Close();
    ASSERT_NO_FATAL_FAILURE(Tap(*end.btnAds));
    adView.Close();  // closed early: no reward
    RunFrames(3);
    EXPECT_EQ(UserData::Instance().data.currentMoney, 0);
    // The panel doesn't count as used after an unrewarded ad, which is why the claim below still
    // pays the single reward.
    EXPECT_FALSE(end.isClick);
    ASSERT_NO_FATAL_FAILURE(Tap(*end.btnClaim));
    EXPECT_EQ(UserData::Instance().data.currentMoney, end.reward);
    EXPECT_EQ(services->completes.size(), 2u);  // the five-times click and the claim each sent it
}

TEST_F(EndPanelTest, WithoutAnAdFacadeFiveTimesDoesNothingAndTheLightTurns) {
    SaveLevel(1);
    LoadGameScene();
    EndPanel& end = Win(0);
    ASSERT_NO_FATAL_FAILURE(Tap(*end.btnAds));
    RunFrames(3);
    EXPECT_EQ(UserData::Instance().data.currentMoney, 0);
    EXPECT_FALSE(end.isClick);
    // Unlike the click with ads attached, this one doesn't even report the level as complete.
    EXPECT_TRUE(services->completes.empty());
    float before = end.bgLight->localEulerAngles().z;
    RunSeconds(1.0);
    float turned = end.bgLight->localEulerAngles().z - before;
    // Euler angles can wrap, so the difference is brought back within half a turn: from 10 to 350
    // degrees reads as 340 and becomes -20.
    while (turned > 180)
        turned -= 360;
    while (turned < -180)
        turned += 360;
    EXPECT_NEAR(turned, -20.0f, 0.5f);
}

TEST_F(GameSceneTest, FailPanelRetriesToTheThirdAttemptsSkipOfferAndARewardedSkipGoesOn) {
    AttachTestAds();
    SaveLevel(1);
    Data d = UserData::Instance().data;
    d.currentMoney = 42;
    UserData::Instance().data = d;
    // Saved before the scene loads, so the panel has a known balance to show.
    UserData::Instance().WriteData();
    LoadGameScene();
    auto* fail = FailPanel::GetInstance();
    auto* hud = GamePanel::GetInstance();
    ASSERT_NE(fail, nullptr);
    EXPECT_FALSE(fail->gameObject().activeSelf());  // hidden by its own start-up
    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE(attempt);
        // Raises the loss directly, without having to play a losing stroke.
        EventCenter::GetInstance()->EventTrigger("GameOver");
        EXPECT_TRUE(fail->gameObject().activeSelf());
        EXPECT_EQ(fail->nowMoney->text, "42");
        RunSeconds(0.4);
        adView.Close();
        // Cleared on each pass, so the single click counted below belongs to this retry.
        engine::Audio::ClearPlayed();
        ASSERT_NO_FATAL_FAILURE(Tap(*fail->btnRetry));
        EXPECT_EQ(PlayCount("ButtonUI"), 1);
        // Attempts count from 1, so the first retry gives 2 and the second 3.
        EXPECT_EQ(gm().tryNum, attempt + 1);
        EXPECT_FALSE(gm().isGameOver);
        RunSeconds(0.4);
        EXPECT_FALSE(fail->gameObject().activeSelf());
    }
    EXPECT_TRUE(hud->btnSkip->gameObject().activeSelf());  // the third attempt offers the skip

    EventCenter::GetInstance()->EventTrigger("GameOver");
    RunSeconds(0.4);
    adView.Close();
    ASSERT_NO_FATAL_FAILURE(Tap(*fail->btnAds));
    ASSERT_TRUE(adView.rewardButtonVisible());
    EXPECT_EQ(SDPackage::AdsLogic::GetRewardType(), "SkipLevel");
    // Opening the ad skips nothing yet; the level moves on once the reward is earned.
    EXPECT_EQ(UserData::Instance().data.currentLevel, 1);
    adView.PressReward();
    RunFrames(2);
    EXPECT_EQ(UserData::Instance().data.currentLevel, 2);
    // The next level starts again at its first attempt, so the skip offer is hidden with it.
    EXPECT_EQ(gm().tryNum, 1);
    EXPECT_FALSE(hud->btnSkip->gameObject().activeSelf());
    RunSeconds(0.4);
    EXPECT_FALSE(fail->gameObject().activeSelf());
    // A skipped level pays no reward.
    EXPECT_EQ(UserData::Instance().data.currentMoney, 42);
}

}  // namespace

// The icon ad's reward timer in the real game scene: the timer on game time, the reward panel and its claim
// button, and where the coins go.
#include <gtest/gtest.h>

#include <vector>

#include "VexaTestSupport.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Ui.h"
#include "game/Game/GameManager.h"
#include "support/GameFixture.h"
#include "vexaads/Extra/IconController.h"

namespace {

using engine::LogCapture;
using engine::LogLevel;
using VexaAds::IconController;

class IconRewardTest : public gametest::GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        SaveLevel(1);
        LoadGameScene();
    }

    IconController& timer() {
        auto* t = engine::FindObjectOfType<IconController>();
        if (t == nullptr) throw std::runtime_error("no IconController");
        return *t;
    }
    engine::Object& panel() { return *timer().awardPanelGObj; }
    engine::ui::Button& claimButton() { return *panel().GetComponentInChildren<engine::ui::Button>(); }
    std::string PanelAmount() {
        return panel()
            .transform()
            .Find(IconController::kRewardNumPath)
            ->gameObject()
            .GetComponent<engine::ui::Text>()
            ->text;
    }
    std::string NextAmount() {
        return timer()
            .transform()
            .Find(IconController::kChanceValuePath)
            ->gameObject()
            .GetComponent<engine::ui::Text>()
            ->text;
    }
    bool Claimable() {
        return timer().canReceiveAward && timer().showImage->gameObject().activeSelf() &&
               timer().fakeCloseButton->gameObject().activeSelf();
    }
};

TEST_F(IconRewardTest, TheRewardBecomesClaimableAfterAHundredSecondsOfGameTime) {
    IconController& t = timer();
    EXPECT_FALSE(panel().activeSelf());  // hidden once the timer had found its button
    EXPECT_FALSE(t.showImage->gameObject().activeSelf());
    EXPECT_FALSE(t.fakeCloseButton->gameObject().activeSelf());
    EXPECT_EQ(NextAmount(), " +100");

    // Standing time holds the timer.
    const float started = t.currentTimer();
    EXPECT_LT(started, 0.05f);
    engine::Time::SetTimeScale(0);
    RunSeconds(5);
    EXPECT_EQ(t.currentTimer(), started);
    EXPECT_NEAR(t.cashGetTimerDisplay->value(), started / 100, 1e-6f);
    engine::Time::SetTimeScale(1);

    // 99.9 s of running time: not yet.
    ASSERT_TRUE(RunUntil([&] { return t.currentTimer() >= 99.9f; }, 101.0));
    EXPECT_LT(t.currentTimer(), 99.92f);
    EXPECT_FALSE(t.canReceiveAward);
    EXPECT_LT(t.cashGetTimerDisplay->value(), 1.0f);
    EXPECT_NEAR(t.cashGetTimerDisplay->value(), 0.999f, 0.001f);
    ASSERT_TRUE(RunUntil([&] { return t.canReceiveAward; }, 0.2));
    EXPECT_NEAR(t.currentTimer(), 100.0f, 0.02f);
    EXPECT_EQ(t.cashGetTimerDisplay->value(), 1.0f);
    EXPECT_TRUE(Claimable());

    // The glow spins while it shows; the timer stays full until a claim.
    float before = t.showImage->transform().eulerAngles().z;
    RunSeconds(0.5);
    EXPECT_NE(t.showImage->transform().eulerAngles().z, before);
    EXPECT_NEAR(t.currentTimer(), 100.0f, 0.02f);
    EXPECT_TRUE(t.canReceiveAward);
    EXPECT_EQ(gm().collectCoinNum, 0);
}

TEST_F(IconRewardTest, ClaimsPayAHundredMoreEachTimeUpToEightHundredIntoTheLevelsCoins) {
    IconController& t = timer();
    RunSeconds(1);
    // Nothing claimable: a reset only restarts the timer.
    t.ResetTimer();
    EXPECT_EQ(t.currentTimer(), 0.0f);
    EXPECT_EQ(gm().collectCoinNum, 0);
    EXPECT_EQ(NextAmount(), " +100");

    struct Claim {
        int paid;
        const char* next;
    };
    const std::vector<Claim> claims{{100, " +200"}, {200, " +300"}, {300, " +400"},
                                    {400, " +500"}, {500, " +600"}, {600, " +700"},
                                    {700, " +800"}, {800, " +800"}, {800, " +800"}};
    int coins = 0;
    for (size_t i = 0; i < claims.size(); ++i) {
        SCOPED_TRACE("claim " + std::to_string(i + 1));
        t.canReceiveAward = true;  // as the full timer leaves it
        t.OpenRewardPanel();
        t.OpenRewardPanel();  // opening twice shows the same amount and claims once
        ASSERT_TRUE(panel().activeSelf());
        EXPECT_EQ(PanelAmount(), std::to_string(claims[i].paid));
        RunSeconds(0.5);
        vexatest::TapUi(claimButton());
        coins += claims[i].paid;
        EXPECT_EQ(gm().collectCoinNum, coins);
        EXPECT_EQ(NextAmount(), claims[i].next);
        EXPECT_FALSE(panel().activeSelf());
        EXPECT_FALSE(t.canReceiveAward);
        EXPECT_FALSE(t.showImage->gameObject().activeSelf());
        EXPECT_LT(t.currentTimer(), 0.1f);  // running again from 0
    }
    EXPECT_EQ(t.currentReceiveIndex(), 9);

    // The counter belongs to the attempt: a restart drops what the icon paid in.
    gm().RestartGame();
    EXPECT_EQ(gm().collectCoinNum, 0);
}

TEST_F(IconRewardTest, WithoutAGameManagerTheClaimFailsTheRewardStaysAndThePanelCloses) {
    IconController& t = timer();
    engine::Destroy(&gm().gameObject());
    RunFrames(1);
    ASSERT_EQ(GameManager::GetInstance(), nullptr);
    t.canReceiveAward = true;
    t.OpenRewardPanel();
    LogCapture log;
    vexatest::TapUi(claimButton());
    EXPECT_GE(log.Count(LogLevel::Error, "IconController: no GameManager to pay the reward into"), 1);
    EXPECT_FALSE(panel().activeSelf());
    EXPECT_TRUE(t.canReceiveAward);
    EXPECT_EQ(t.currentReceiveIndex(), 0);
    EXPECT_EQ(t.CurrentShouldReceiveMoney(), 100);
    EXPECT_EQ(NextAmount(), " +100");
}

}  // namespace

// The HUD and the intro bar, played through taps on the real scene.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "crosspromotion/Core/CrossPromotionCore.h"
#include "engine/audio/Audio.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/object/Object.h"
#include "engine/ui/RectTransform.h"
#include "game/Game/GameManager.h"
#include "game/Game/Line.h"
#include "game/Panel/FailPanel.h"
#include "game/Panel/GamePanel.h"
#include "game/Panel/LoadingPanel.h"
#include "game/Panel/SettingPanel.h"
#include "game/Panel/ShopPanel.h"
#include "game/ProjectBase/Event/EventCenter.h"
#include "game/SDK/GameServices.h"
#include "game/UserData.h"
#include "sdk/Ads/AdsLogic.h"
#include "sdk/Ads/AdsManager.h"
#include "support/GameFixture.h"

namespace {

using engine::Vec2;
using gametest::GameSceneTest;

// A level stroke one unit long, from x -0.5 to 0.5 at height 3.5. Tests use it to start an attempt
// without helping the car on the road below.
const std::vector<Vec2> kSkyStroke{{-0.5f, 3.5f}, {0.5f, 3.5f}};

// An empty or destroyed reference counts as not shown, so callers needn't check it first. The
// active state is read through the hierarchy: an object that is active itself but sits under a
// hidden parent is not shown. The compile-time branch is needed because an Object answers directly
// while a component has to go through its gameObject.
template <class T>
bool Shown(const engine::Ref<T>& ref) {
    if (!ref) return false;
    if constexpr (std::is_same_v<T, engine::Object>)
        return ref->activeInHierarchy();
    else
        return ref->gameObject().activeInHierarchy();
}

using HudTest = GameSceneTest;

TEST_F(HudTest, ButtonsRestartAndOpenTheSettingsAndTheShopUntilTheStrokeHidesTwoOfThem) {
    SaveLevel(201);
    LoadGameScene();
    auto* hud = GamePanel::GetInstance();
    ASSERT_NE(hud, nullptr);
    EXPECT_TRUE(hud->gameObject().activeSelf());
    EXPECT_EQ(hud->txtLevel->text, "Level 201");
    EXPECT_FALSE(Shown(hud->reset));
    EXPECT_FALSE(Shown(hud->btnSkip));
    EXPECT_FALSE(Shown(hud->btnCancel));

    // Drops the sounds of the scene start, so the counts below belong to the taps alone.
    engine::Audio::ClearPlayed();
    ASSERT_NO_FATAL_FAILURE(Tap(*hud->btnShop));
    auto* shop = ShopPanel::GetInstance();
    EXPECT_TRUE(shop->gameObject().activeSelf());
    EXPECT_EQ(PlayCount("ButtonUI"), 0);  // the shop button is silent
    RunSeconds(0.4);
    ASSERT_NO_FATAL_FAILURE(Tap(*shop->btnClose));
    RunSeconds(0.4);
    EXPECT_FALSE(shop->gameObject().activeSelf());
    EXPECT_EQ(PlayCount("ButtonUI"), 1);

    ASSERT_NO_FATAL_FAILURE(Tap(*hud->btnSet));
    auto* settings = SettingPanel::GetInstance();
    EXPECT_TRUE(settings->gameObject().activeSelf());
    EXPECT_EQ(PlayCount("ButtonUI"), 2);
    RunSeconds(0.4);
    ASSERT_NO_FATAL_FAILURE(Tap(*settings->btnClose));
    RunSeconds(0.4);
    EXPECT_FALSE(settings->gameObject().activeSelf());

    ASSERT_NO_FATAL_FAILURE(Tap(*hud->btnRestart));
    EXPECT_EQ(gm().tryNum, 2);
    // The four clicks are closing the shop, opening the settings, closing them, and this restart.
    // Opening the shop added none.
    EXPECT_EQ(PlayCount("ButtonUI"), 4);

    // Replayed strokes are timed on the unscaled clock from the engine's start, so a stroke sent
    // in mid-test is placed relative to the present moment.
    ReplayStroke(kSkyStroke, engine::Time::unscaledTime() + 0.1);
    ASSERT_TRUE(RunUntil([&] { return gm().iscountdown; }, 3.0));
    EXPECT_FALSE(Shown(hud->btnSet));
    EXPECT_FALSE(Shown(hud->btnShop));
    EXPECT_TRUE(Shown(hud->btnRestart));
    // Restart from the running attempt: the two come back, and the third attempt brings the skip offer.
    ASSERT_NO_FATAL_FAILURE(Tap(*hud->btnRestart));
    EXPECT_FALSE(gm().iscountdown);
    EXPECT_TRUE(Shown(hud->btnSet));
    EXPECT_TRUE(Shown(hud->btnShop));
    EXPECT_EQ(gm().tryNum, 3);
    EXPECT_TRUE(Shown(hud->btnSkip));
}

TEST_F(HudTest, CountdownShowsTheLastThreeSecondsAsWholeNumbersThenTheAttemptIsLost) {
    SaveLevel(2);  // map 1: the car cannot pass the wall without a ramp
    LoadGameScene();
    auto* hud = GamePanel::GetInstance();
    ReplayStroke(kSkyStroke, 0.3);
    ASSERT_TRUE(RunUntil([&] { return gm().iscountdown; }, 3.0));
    // The reset display stays hidden for most of the countdown and appears when about 3 s are
    // left, which the next line checks to within 0.02 s.
    ASSERT_TRUE(RunUntil([&] { return Shown(hud->reset); }, 26.0));
    EXPECT_NEAR(gm().tempTime, 3.0f, 0.02f);
    std::vector<std::string> shown;
    // Samples the label once a frame and stores it only when it differs from the last one, so many
    // frames of "3" leave a single entry. The loop ends when the display goes or the fail panel
    // comes, whichever is first.
    while (Shown(hud->reset) && failShows() == 0) {
        if (shown.empty() || shown.back() != hud->txtResetNum->text) shown.push_back(hud->txtResetNum->text);
        RunFrames(1);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1", "0"}));
    EXPECT_EQ(failShows(), 1);
    EXPECT_FALSE(Shown(hud->reset));
    EXPECT_TRUE(FailPanel::GetInstance()->gameObject().activeSelf());
}

TEST_F(HudTest, SkipOfferGetsItsCancelTwoSecondsLaterAndAWithdrawnOfferLeavesNoCancelBehind) {
    SaveLevel(1);
    LoadGameScene();
    auto* hud = GamePanel::GetInstance();
    ASSERT_NO_FATAL_FAILURE(Tap(*hud->btnRestart));
    EXPECT_FALSE(Shown(hud->btnSkip));
    ASSERT_NO_FATAL_FAILURE(Tap(*hud->btnRestart));
    EXPECT_TRUE(Shown(hud->btnSkip));  // the third attempt
    EXPECT_FALSE(Shown(hud->btnCancel));
    // The cancel is due 2 s after the offer: at 1.9 s it must be absent, and 0.15 s later, at 2.05
    // s, it must be there.
    RunSeconds(1.9);
    EXPECT_FALSE(Shown(hud->btnCancel));
    RunSeconds(0.15);
    EXPECT_TRUE(Shown(hud->btnCancel));
    ASSERT_NO_FATAL_FAILURE(Tap(*hud->btnCancel));
    EXPECT_FALSE(Shown(hud->btnSkip));
    EXPECT_FALSE(Shown(hud->btnCancel));

    // A restart 1 s into the wait starts the wait again: no cancel at the first wait's end.
    ASSERT_NO_FATAL_FAILURE(Tap(*hud->btnRestart));
    RunSeconds(1.0);
    ASSERT_NO_FATAL_FAILURE(Tap(*hud->btnRestart));
    // By now 2.5 s have passed since the first of the two restarts but only 1.5 s since the
    // second. A wait left over from the first would already have shown the cancel. Another 0.6 s
    // brings the second wait to 2.1 s.
    RunSeconds(1.5);
    EXPECT_TRUE(Shown(hud->btnSkip));
    EXPECT_FALSE(Shown(hud->btnCancel));
    RunSeconds(0.6);
    EXPECT_TRUE(Shown(hud->btnCancel));

    // The next level withdraws a pending offer: its cancel never pops up alone.
    ASSERT_NO_FATAL_FAILURE(Tap(*hud->btnRestart));
    RunSeconds(1.0);
    gm().NextGame();
    // Reaches 2.5 s after the restart, past the moment at which the pending cancel would have
    // appeared.
    RunSeconds(1.5);
    EXPECT_FALSE(Shown(hud->btnSkip));
    EXPECT_FALSE(Shown(hud->btnCancel));
}

TEST_F(HudTest, RewardedSkipDoesNothingWithoutAnAdFacade) {
    SaveLevel(1);
    LoadGameScene();
    auto* hud = GamePanel::GetInstance();
    ASSERT_NO_FATAL_FAILURE(Tap(*hud->btnRestart));
    ASSERT_NO_FATAL_FAILURE(Tap(*hud->btnRestart));
    // The precondition of the test: with a facade present, the tap below could open an ad instead
    // of doing nothing.
    ASSERT_EQ(AdsManager::Instance(), nullptr);
    ASSERT_NO_FATAL_FAILURE(Tap(*hud->btnSkip));
    RunFrames(3);
    EXPECT_EQ(UserData::Instance().data.currentLevel, 1);
    EXPECT_TRUE(Shown(hud->btnSkip));
}

TEST_F(HudTest, RewardedSkipAdvancesOnlyWhenTheRewardIsEarned) {
    // Called before the scene loads, so the ads are there when the HUD starts.
    AttachTestAds();
    SaveLevel(1);
    LoadGameScene();
    auto* hud = GamePanel::GetInstance();
    hud = GamePanel::GetInstance();
    ASSERT_NO_FATAL_FAILURE(Tap(*hud->btnRestart));
    ASSERT_NO_FATAL_FAILURE(Tap(*hud->btnRestart));
    adView.Close();  // an interstitial of a restart, if the pacing allowed one
    ASSERT_NO_FATAL_FAILURE(Tap(*hud->btnSkip));
    ASSERT_TRUE(adView.rewardButtonVisible());
    EXPECT_EQ(SDPackage::AdsLogic::GetRewardType(), "SkipLevel");
    adView.Close();  // closed early: no reward, the offer stays
    RunFrames(3);
    EXPECT_EQ(UserData::Instance().data.currentLevel, 1);
    EXPECT_TRUE(Shown(hud->btnSkip));

    ASSERT_NO_FATAL_FAILURE(Tap(*hud->btnSkip));
    adView.PressReward();
    RunFrames(2);
    EXPECT_EQ(UserData::Instance().data.currentLevel, 2);
    // A level gained through the reward begins at its first attempt again, which is also why the
    // skip offer is gone.
    EXPECT_EQ(gm().tryNum, 1);
    EXPECT_FALSE(Shown(hud->btnSkip));
    EXPECT_EQ(hud->txtLevel->text, "Level 2");
    auto text = engine::ReadFile(RecordFile().string());
    ASSERT_TRUE(text);
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the file begins with the new level, and that it was written without waiting for a later
    // save.
    EXPECT_EQ(text->rfind("{\"currentLevel\":2,", 0), 0u);
}

// Keeps the handler the HUD subscribes with, so that a test can play the part of the promotion and
// hand out rewards itself.
class PromotionServices : public IGameServices {
public:
    RewardHandler handler;
    void SubscribeCrossPromotionReward(RewardHandler h) override { handler = std::move(h); }
};

TEST_F(HudTest, CrossPromotionRewardAddsEveryWholeAmountWritesAtOnceAndSkipsTheRest) {
    auto services = std::make_shared<PromotionServices>();
    GameServices::Set(services);
    SaveLevel(1);
    LoadGameScene();
    // The subscription happens while the scene starts, so the services had to be set before the
    // load. Going on without a handler would mean calling an empty one.
    ASSERT_TRUE(services->handler) << "the HUD did not subscribe at its start";
    services->handler({"100", "50"});
    EXPECT_EQ(UserData::Instance().data.currentMoney, 150);
    auto text = engine::ReadFile(RecordFile().string());
    ASSERT_TRUE(text);
    EXPECT_NE(text->find("\"currentMoney\":150,"), std::string::npos) << *text;

    engine::LogCapture log;
    // A bad amount is skipped on its own and doesn't spoil the batch: 150 + 20 = 170, with one
    // warning for "1.5" and one for "lots".
    services->handler({"1.5", "20", "lots"});
    EXPECT_EQ(UserData::Instance().data.currentMoney, 170);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "is not a whole number"), 2);
    // The panels show the sum when they next refresh their money text.
    ASSERT_NO_FATAL_FAILURE(Tap(*GamePanel::GetInstance()->btnShop));
    EXPECT_EQ(ShopPanel::GetInstance()->nowMoney->text, "170");
}

TEST_F(HudTest, ACrossPromotionClaimReachesTheMoneyOnceHoweverOftenTheSceneWasBuilt) {
    GameServices::Set(nullptr);  // the real cross-promotion core
    SaveLevel(1);
    LoadGameScene();
    // The second load builds a second HUD. If the first one's subscription were still live, the
    // claim of 100 + 25 would be added twice and give 250.
    LoadGameScene();
    auto* core = CrossPromotion::Core::CrossPromotionCore::Instance();
    ASSERT_NE(core, nullptr);
    using CrossPromotion::UI::RewardItemConfig;
    core->OnGetReward.Invoke({RewardItemConfig("", "100"), RewardItemConfig("", "25")});
    EXPECT_EQ(UserData::Instance().data.currentMoney, 125);
    auto text = engine::ReadFile(RecordFile().string());
    ASSERT_TRUE(text);
    EXPECT_NE(text->find("\"currentMoney\":125,"), std::string::npos) << *text;
}

TEST_F(HudTest, IntroCountsInTensDrivesTheCarOffAndRevealsTheGameHalfASecondLater) {
    SaveLevel(1);
    LoadGameScene(/*intro=*/true);
    auto* intro = engine::FindObjectOfType<LoadingPanel>();
    ASSERT_NE(intro, nullptr);
    auto* hud = GamePanel::GetInstance();
    ASSERT_NE(hud, nullptr);
    ASSERT_TRUE(intro->game);
    EXPECT_FALSE(hud->gameObject().activeSelf());
    EXPECT_FALSE(intro->game->activeSelf());
    EXPECT_EQ(engine::FindObjectOfType<Line>(), nullptr);  // nothing to draw with yet
    int starts = 0;
    // Counts strokes that really start an attempt, both during the intro and after it.
    EventCenter::GetInstance()->AddEventListener("GameStart", engine::Action<>([&] { ++starts; }));
    ReplayStroke(kSkyStroke, 1.0);

    // The first step ran with the intro's start.
    float pencilStart = intro->pencil->rectTransform()->anchoredPosition().x - 5;
    std::vector<std::string> texts;
    double pencilGone = -1, carStopped = -1, revealed = -1;
    float carX = 0;
    // Records the time of each stage the first time it is seen; -1 means not yet. The 10 s bound
    // ends the loop if the intro never finishes, and the checks below then fail.
    while (revealed < 0 && engine::Time::time() < 10) {
        const std::string& t = intro->txtProcess->text;
        if (texts.empty() || texts.back() != t) texts.push_back(t);
        if (pencilGone < 0 && !intro->pencil->gameObject().activeSelf()) pencilGone = engine::Time::time();
        float x = intro->car->rectTransform()->anchoredPosition().x;
        // An exact comparison works because the drive finishes on precisely the end value. It is
        // tried only once the pencil has gone, so the order of the stages is checked as well.
        if (pencilGone >= 0 && carStopped < 0 && x == LoadingPanel::kCarEndX)
            carStopped = engine::Time::time();
        carX = x;
        if (hud->gameObject().activeSelf()) revealed = engine::Time::time();
        RunFrames(1);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"0%", "10%", "20%", "30%", "40%", "50%", "60%", "70%", "80%",
                                               "90%", "100%"}));
    EXPECT_EQ(intro->loadingbar->fillAmount, 1.0f);
    // 101 steps, for 0 to 100 percent, of 5 units each move the pencil 505 units. The start value
    // had one step taken off because that step had already run.
    EXPECT_NEAR(intro->pencil->rectTransform()->anchoredPosition().x - pencilStart, 101 * 5.0f, 0.01f);
    ASSERT_GT(pencilGone, 3.0);  // 101 steps of 0.03 s, each waiting whole frames
    EXPECT_LT(pencilGone, 3.5);
    EXPECT_EQ(carX, LoadingPanel::kCarEndX);
    EXPECT_NEAR(carStopped - pencilGone, 1.0, 0.03);
    EXPECT_NEAR(revealed - carStopped, 0.5, 0.03);
    EXPECT_FALSE(intro->gameObject().activeSelf());
    EXPECT_TRUE(intro->game->activeSelf());
    EXPECT_EQ(starts, 0);  // the stroke during the intro drew nothing
    // The same stroke as during the intro now starts the game, so it was the intro that blocked
    // the first one and not the stroke itself.
    ReplayStroke(kSkyStroke, engine::Time::unscaledTime() + 0.2);
    ASSERT_TRUE(RunUntil([&] { return starts == 1; }, 3.0));
}

}  // namespace

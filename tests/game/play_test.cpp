// The game played for real: the game scene, real physics, strokes replayed through the input path.
#include <gtest/gtest.h>

#include "engine/core/Files.h"
#include "engine/haptics/Haptics.h"
#include "engine/object/Object.h"
#include "engine/resources/Resources.h"
#include "game/Game/Cannon.h"
#include "game/Game/CarController.h"
#include "game/Game/Coin.h"
#include "game/Game/Flag.h"
#include "game/Game/GameManager.h"
#include "game/Game/Line.h"
#include "game/Game/Person.h"
#include "game/Game/Trigger.h"
#include "game/Panel/EndPanel.h"
#include "game/Panel/GamePanel.h"
#include "game/ProjectBase/Event/EventCenter.h"
#include "game/UserData.h"
#include "support/GameFixture.h"

namespace {

using engine::Vec2;
using gametest::GameSceneTest;

template <class T>
T* Find(const std::string& path) {
    auto* gm = GameManager::GetInstance();
    if (gm == nullptr || !gm->currentLevel) return nullptr;
    engine::Transform* t = gm->currentLevel->transform().Find(path);
    return t != nullptr ? t->gameObject().GetComponent<T>() : nullptr;
}

// A stroke well above every prop: it starts the run without touching the route.
const std::vector<Vec2> kSkyStroke{{-0.5f, 3.5f}, {0.5f, 3.5f}};
// Map 4: the bridge over the pit in the bot car's way.
const std::vector<Vec2> kBotBridge{{-2.0f, -0.94f}, {-0.8f, -0.94f}};

TEST_F(GameSceneTest, BridgeStrokeWinsMapZeroAndTheLevelFlowAdvancesTheRecord) {
    SaveLevel(1);
    Replay("map0_bridge.jsonl");
    LoadGameScene();
    ASSERT_EQ(gm().currentLevel->name(), "Map0");
    Flag* flag = Find<Flag>("Flag");
    ASSERT_NE(flag, nullptr);

    ASSERT_TRUE(RunUntil([&] { return !line().canDrawLine; }, 3.0)) << "the stroke was not released";
    EXPECT_TRUE(gm().iscountdown);
    EXPECT_FALSE(gm().currentLevel->transform().Find("LineTip")->gameObject().activeSelf());
    ASSERT_TRUE(RunUntil([&] { return flag->isFinished; }, 8.0)) << "the car never passed the flag";
    double passed = engine::Time::time();
    EXPECT_TRUE(gm().isSccuess);
    EXPECT_FALSE(gm().iscountdown);
    EXPECT_EQ(PlayCount("balloonPop"), 1);
    EXPECT_EQ(gm().collectCoinNum, 1);  // the coin on the way

    ASSERT_TRUE(RunUntil([&] { return endShows() > 0; }, 3.0));
    EXPECT_NEAR(engine::Time::time() - passed, 2.0, 0.03);
    EXPECT_TRUE(gm().isGameOver);
    EXPECT_EQ(failShows(), 0);

    // The claim's coin flight hands over to the level flow: the record holds the next level.
    RunSeconds(0.5);
    ASSERT_NO_FATAL_FAILURE(Tap(*EndPanel::GetInstance()->btnClaim));
    ASSERT_TRUE(RunUntil([&] { return UserData::Instance().data.currentLevel == 2; }, 5.0));
    auto text = engine::ReadFile(RecordFile().string());
    ASSERT_TRUE(text);
    EXPECT_EQ(text->rfind("{\"currentLevel\":2,", 0), 0u) << *text;
    EXPECT_EQ(gm().currentLevel->name(), "Map1");
    EXPECT_TRUE(line().canDrawLine);  // "Init" reset the line
    EXPECT_EQ(gm().collectCoinNum, 0);
    EXPECT_EQ(gm().tryNum, 1);
    EXPECT_EQ(endShows(), 1);
}

TEST_F(GameSceneTest, WithoutAStrokeNothingRunsAndAStuckCarLosesByTimeOutAt25Seconds) {
    SaveLevel(2);  // map 1: a wall the car cannot climb without a drawn ramp
    LoadGameScene();
    RunFrames(30 * 90);  // no stroke: no countdown, no verdict
    EXPECT_FALSE(gm().iscountdown);
    EXPECT_EQ(failShows(), 0);
    EXPECT_TRUE(line().canDrawLine);

    double t0 = engine::Time::unscaledTime() + 0.2;
    ReplayStroke(kSkyStroke, t0);
    ASSERT_TRUE(RunUntil([&] { return gm().iscountdown; }, 3.0));
    double start = engine::Time::time();
    auto* panel = GamePanel::GetInstance();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(RunUntil([&] { return panel->resetShown; }, 30.0));
    EXPECT_NEAR(engine::Time::time() - start, 22.0, 0.03);  // 3 s left
    EXPECT_EQ(panel->resetNum, 3);
    EXPECT_EQ(failShows(), 0);
    RunSeconds(1.2);
    EXPECT_EQ(panel->resetNum, 2);  // 1.8 s left, rounded
    ASSERT_TRUE(RunUntil([&] { return failShows() > 0; }, 3.0));
    EXPECT_NEAR(engine::Time::time() - start, 25.0, 0.03);
    EXPECT_FALSE(panel->resetShown);
    EXPECT_TRUE(gm().isGameOver);
    EXPECT_TRUE(car().gameObject().activeSelf()) << "the car should be stuck at the wall, not destroyed";
    EXPECT_EQ(UserData::Instance().data.currentLevel, 2);
    RunSeconds(2);
    EXPECT_EQ(failShows(), 1);
}

TEST_F(GameSceneTest, ATapLeavesThePlayerFreeToDrawAgain) {
    SaveLevel(1);
    LoadGameScene();
    int starts = 0;
    EventCenter::GetInstance()->AddEventListener("GameStart", engine::Action<>([&] { ++starts; }));
    // A press and release in place: the pen comes free, but fewer than 3 points are recorded.
    ReplayStroke({{-0.9f, 2.0f}, {-0.9f, 2.0f}}, 0.3, 0.02, 1, 0.01);
    RunSeconds(1.0);
    EXPECT_EQ(starts, 0);
    EXPECT_TRUE(line().canDrawLine);
    EXPECT_FALSE(line().isDrawing);
    EXPECT_TRUE(line().points.empty());
    EXPECT_FALSE(line().edgeCollider->enabled());
    EXPECT_FALSE(line().follow->activeSelf());  // the pen is hidden again
    // A real stroke afterwards is accepted.
    ReplayStroke(kSkyStroke, engine::Time::unscaledTime() + 0.1);
    RunSeconds(2.0);
    EXPECT_EQ(starts, 1);
    EXPECT_FALSE(line().canDrawLine);
    EXPECT_GE(line().points.size(), 3u);
}

TEST_F(GameSceneTest, APressOnTheCarStartsTheStrokeOnlyWhereThePenComesFree) {
    SaveLevel(1);
    LoadGameScene();
    Vec2 carPos = car().transform().position().xy();
    // From the middle of the parked car straight up into free air.
    ReplayStroke({carPos, carPos + Vec2{0, 1.5f}}, 0.3, 1.0, 40, 0.3);
    RunSeconds(0.3 + 0.05);
    EXPECT_TRUE(line().follow->activeSelf());  // the pen is shown on the car
    EXPECT_FALSE(line().isDrawing);
    EXPECT_TRUE(line().points.empty());
    RunSeconds(2.0);
    ASSERT_FALSE(line().canDrawLine);
    ASSERT_GE(line().points.size(), 3u);
    // The first point lies clear of the car's boxes (the blocker reaches 0.28 above the car's origin).
    float first = line().points.front().y;
    EXPECT_GT(first, carPos.y + 0.2f);
    EXPECT_NEAR(line().points.front().x, carPos.x, 0.05f);
}

TEST_F(GameSceneTest, LiftingTheFingerWhileTheCheckWaitsEndsItAndTheNextPressChecksAfresh) {
    SaveLevel(1);
    LoadGameScene();
    Vec2 carPos = car().transform().position().xy();
    ReplayStroke({carPos, carPos}, 0.3, 0.1, 2, 0.3);  // held on the car, never free, then lifted
    RunSeconds(1.0);
    EXPECT_FALSE(line().isDrawing);
    EXPECT_TRUE(line().points.empty());
    EXPECT_FALSE(line().follow->activeSelf());
    EXPECT_TRUE(line().canDrawLine);
    ReplayStroke(kSkyStroke, engine::Time::unscaledTime() + 0.1);
    ASSERT_TRUE(RunUntil([&] { return !line().canDrawLine; }, 3.0));
    EXPECT_NEAR(line().points.front().x, kSkyStroke.front().x, 0.02f);
    EXPECT_NEAR(line().points.front().y, kSkyStroke.front().y, 0.02f);
}

TEST_F(GameSceneTest, TheReleasedLineFallsAsABodyCentredOnTheMeanOfItsPoints) {
    SaveLevel(1);
    LoadGameScene();
    ReplayStroke(kSkyStroke, 0.3);
    ASSERT_TRUE(RunUntil([&] { return !line().canDrawLine; }, 3.0));
    auto* rb = line().GetComponent<engine::Rigidbody2D>();
    ASSERT_NE(rb, nullptr);
    EXPECT_EQ(rb->bodyType(), engine::RigidbodyType2D::Dynamic);
    Vec2 mean = Line::Calculate_CenterPoint(line().points);
    EXPECT_NEAR(rb->centerOfMass().x, mean.x, 1e-4f);
    EXPECT_NEAR(rb->centerOfMass().y, mean.y, 1e-4f);
    EXPECT_NEAR(mean.y, 3.5f, 0.02f);
    float y0 = line().transform().position().y;
    RunSeconds(0.5);
    EXPECT_LT(line().transform().position().y, y0 - 0.5f);  // falling
}

TEST_F(GameSceneTest, ACarTippedPastPlus110ExplodesButNotOneTippedTheOtherWay) {
    SaveLevel(1);
    LoadGameScene();
    ReplayStroke(kSkyStroke, 0.3);
    ASSERT_TRUE(RunUntil([&] { return gm().iscountdown; }, 3.0));
    int pulses = engine::Haptics::PulseCount();
    car().transform().SetRotation(-170);
    RunFrames(3);
    EXPECT_TRUE(car().gameObject().activeSelf());
    EXPECT_EQ(failShows(), 0);
    car().transform().SetRotation(115);
    RunFrames(2);
    EXPECT_FALSE(car().gameObject().activeSelf());
    EXPECT_EQ(failShows(), 1);
    EXPECT_TRUE(gm().isGameOver);
    EXPECT_EQ(PlayCount("Explosion"), 1);
    EXPECT_EQ(engine::Haptics::PulseCount(), pulses + 1);
    EXPECT_FALSE(line().follow->activeSelf());
}

TEST_F(GameSceneTest, ABotInADeathZoneDoesNotEndTheAttemptAndBothFlagsWin) {
    SaveLevel(5);  // map 4: a bot car going left over a pit to its own flag, then into a death zone
    LoadGameScene();
    auto* bot = Find<CarController>("BotCar");
    ASSERT_NE(bot, nullptr);
    ASSERT_TRUE(bot->isBot);
    Flag* botFlag = Find<Flag>("FlagBot");
    Flag* flag = Find<Flag>("Flag");
    ReplayStroke(kBotBridge, 0.3);
    ASSERT_TRUE(RunUntil([&] { return !bot->gameObject().activeSelf(); }, 8.0)) << "the bot never died";
    EXPECT_TRUE(botFlag->isFinished);
    EXPECT_TRUE(flag->isFinished);
    EXPECT_FALSE(gm().isGameOver);
    EXPECT_EQ(failShows(), 0);
    ASSERT_TRUE(RunUntil([&] { return endShows() > 0; }, 3.0));
    EXPECT_EQ(failShows(), 0);
}

TEST_F(GameSceneTest, ABystanderHitByThePlayersCarStopsItAndEndsTheAttempt07SecondsLater) {
    SaveLevel(4);  // map 3: a bystander in a pit between two blocks
    LoadGameScene();
    auto* person = Find<Person>("Person");
    ASSERT_NE(person, nullptr);
    // A stroke that lands far right, out of the car's way to the pit: the car drops onto the bystander.
    ReplayStroke({{2.55f, 3.5f}, {2.95f, 3.5f}}, 0.3);
    ASSERT_TRUE(RunUntil([&] { return person->isEnter; }, 10.0)) << "nothing reached the bystander";
    double hit = engine::Time::time();
    EXPECT_EQ(car().leftWheel->motor().motorSpeed, 0.0f);  // the car that hit it stops its motor
    EXPECT_GT(car().leftWheel->motor().maxMotorTorque, 0.0f);
    EXPECT_FALSE(person->_boxCollider->enabled());
    EXPECT_EQ(person->transform().eulerAngles().y, 0.0f);  // hit from the left: not turned
    EXPECT_EQ(failShows(), 0);
    ASSERT_TRUE(RunUntil([&] { return failShows() > 0; }, 2.0));
    EXPECT_NEAR(engine::Time::time() - hit, 0.7, 0.03);
    RunSeconds(3);
    EXPECT_EQ(endShows(), 0);
    EXPECT_EQ(failShows(), 1);
}

TEST_F(GameSceneTest, CannonsFireOnceAutomaticAtReleaseAndThePlateDrivenOneOnItsFirstPress) {
    UseMapFixture(3, "cannons_and_plate.json");
    SaveLevel(4);
    LoadGameScene();
    auto* autoCannon = Find<Cannon>("CannonAuto");
    auto* plateCannon = Find<Cannon>("CannonPlate");
    auto* plate = Find<Trigger>("Plate");
    ASSERT_TRUE(autoCannon && plateCannon && plate);
    ReplayStroke({{-0.7f, -0.48f}, {1.1f, -0.48f}}, 0.3);  // the bridge over the pit, to the plate
    ASSERT_TRUE(RunUntil([&] { return gm().iscountdown; }, 3.0));
    RunFrames(1);
    EXPECT_EQ(autoCannon->shots, 1);
    EXPECT_EQ(plateCannon->shots, 0);
    ASSERT_TRUE(RunUntil([&] { return plate->isTrigger; }, 5.0));
    RunFrames(1);
    EXPECT_EQ(plateCannon->shots, 1);
    EXPECT_TRUE(plateCannon->isShoot);
    EXPECT_TRUE(plateCannon->ball->GetComponent<engine::Rigidbody2D>()->simulated());
    RunSeconds(1.5);                                // the car has driven on
    line().transform().SetPosition({30.0f, 0, 0});  // the bridge's end leaves the plate too
    ASSERT_TRUE(RunUntil([&] { return !plate->isTrigger; }, 5.0));
    // Pressed again: a box dropped on the plate.
    auto* box = engine::Object::Create("Box");
    box->transform().SetPosition(plate->transform().position() + engine::Vec3(0, 0.4f, 0));
    box->AddComponent<engine::Rigidbody2D>();
    box->AddComponent<engine::BoxCollider2D>()->SetSize({0.2f, 0.2f});
    ASSERT_TRUE(RunUntil([&] { return plate->isTrigger; }, 3.0));
    RunSeconds(0.5);
    EXPECT_EQ(plateCannon->shots, 1);
    EXPECT_EQ(autoCannon->shots, 1);
}

TEST_F(GameSceneTest, CoinsCountOnceAndOnlyForThePlayersCar) {
    SaveLevel(5);  // map 4: a coin dropped in the bot's path over the bridged pit, another in the player's
    LoadGameScene();
    auto* map = &gm().currentLevel->transform();
    auto* botCoin = engine::Resources::Instantiate("models/props/Coin", map);
    botCoin->transform().SetPosition({-1.4f, -0.8f, 0});
    auto* coin = engine::Resources::Instantiate("models/props/Coin", map);
    coin->transform().SetPosition({1.4f, -0.8f, 0});
    engine::Ref<engine::Object> botRef(botCoin), coinRef(coin);
    ReplayStroke(kBotBridge, 0.3);
    ASSERT_TRUE(RunUntil([&] { return !coinRef; }, 6.0)) << "the player's coin was never taken";
    EXPECT_EQ(gm().collectCoinNum, 1);
    RunSeconds(2.0);
    EXPECT_TRUE(botRef) << "a bot took a coin";
    EXPECT_EQ(gm().collectCoinNum, 1);
    EXPECT_EQ(PlayCount("collectCoin"), 1);
}

}  // namespace

// Map props on real physics: plates, platforms, flags, hazards. Each test builds its props away from the
// level.
#include <gtest/gtest.h>

#include "engine/core/Layers.h"
#include "engine/object/Object.h"
#include "engine/physics/Physics2D.h"
#include "engine/resources/Resources.h"
#include "game/Game/Cannon.h"
#include "game/Game/CarController.h"
#include "game/Game/DeatZone.h"
#include "game/Game/Elevator.h"
#include "game/Game/Elevator2Way.h"
#include "game/Game/Flag.h"
#include "game/Game/GameManager.h"
#include "game/Game/Saw.h"
#include "game/Game/Trigger.h"
#include "game/ProjectBase/Event/EventCenter.h"
#include "support/GameFixture.h"

namespace {

using engine::Vec3;
using gametest::GameSceneTest;

// SetUp leaves a whole level loaded in the same physics world, so every prop here is placed
// relative to this x. The widest ground below is 12 long and covers 34 to 46.
constexpr float kX = 40;  // clear of every map

// The slab is 0.2 thick and centred on `at`, so a y of -0.1 puts its top at exactly 0 and props
// made at y 0 stand on it. It gets no Rigidbody2D, unlike Box, so it does not fall.
engine::Object* Ground(Vec3 at, float width) {
    auto* g = engine::Object::Create("TestGround");
    g->SetLayer(engine::Layers::NameToLayer("Element"));
    g->transform().SetPosition(at);
    g->AddComponent<engine::BoxCollider2D>()->SetSize({width, 0.2f});
    return g;
}

engine::Object* Box(Vec3 at) {
    auto* b = engine::Object::Create("TestBox");
    b->transform().SetPosition(at);
    b->AddComponent<engine::Rigidbody2D>();
    b->AddComponent<engine::BoxCollider2D>()->SetSize({0.1f, 0.1f});
    return b;
}

// Gives each test the running game scene with its managers, since flags, cars and the win and fail
// panels work through them, plus a way to add props from templates.
class PropsTest : public GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        // The record has to be saved before the scene loads, because it decides which map is
        // opened.
        SaveLevel(1);
        LoadGameScene();
    }
    // Throws on an unknown path, so a misspelt template fails with its name instead of a null
    // access. The object gets no parent, and it is moved before any frame runs, so it is already
    // in place when its components start.
    template <class T>
    T* Make(const std::string& path, Vec3 at) {
        auto* o = engine::Resources::Instantiate(path);
        if (o == nullptr) throw std::runtime_error("no template " + path);
        o->transform().SetPosition(at);
        return o->GetComponent<T>();
    }
};

TEST_F(PropsTest, APlateStaysPressedUntilItsLastObjectLeavesAndItsButtonMoves) {
    Ground({kX, -0.1f, 0}, 2);
    auto* plate = Make<Trigger>("models/props/Plate", {kX, 0, 0});
    RunFrames(2);
    EXPECT_FALSE(plate->isTrigger);
    auto* a = Box({kX - 0.1f, 0.3f, 0});
    auto* b = Box({kX + 0.1f, 0.3f, 0});
    // Waiting for the count rather than for isTrigger matters: isTrigger could already be true
    // with one box down, and the later steps need both counted.
    ASSERT_TRUE(RunUntil([&] { return plate->triggerNum == 2; }, 2.0));
    EXPECT_TRUE(plate->isTrigger);
    EXPECT_EQ(PlayCount("Button"), 2);  // every entry
    RunSeconds(0.5);
    // The comparison tolerates only rounding, so the button must stop on its limit and not
    // overshoot by part of a frame's step.
    EXPECT_FLOAT_EQ(plate->triggerBtn->localPosition().y, plate->lowY);  // pressed all the way, not below
    // The box is carried 5 to the side, well past the ground's end at kX + 1. The frames that
    // follow let physics report that it left the plate.
    a->transform().SetPosition({kX + 5, 0.3f, 0});
    RunFrames(3);
    EXPECT_EQ(plate->triggerNum, 1);
    EXPECT_TRUE(plate->isTrigger);
    b->transform().SetPosition({kX + 6, 0.3f, 0});
    RunFrames(3);
    EXPECT_EQ(plate->triggerNum, 0);
    EXPECT_FALSE(plate->isTrigger);
    float y0 = plate->triggerBtn->localPosition().y;
    RunSeconds(0.05);
    EXPECT_GT(plate->triggerBtn->localPosition().y, y0);  // rising at its speed
    RunSeconds(0.5);
    EXPECT_FLOAT_EQ(plate->triggerBtn->localPosition().y, plate->hightY);
}

TEST_F(PropsTest, AnElevatorReleasedHalfwayGoesBackDownAndATwoWayPlatformKeepsGoing) {
    Ground({kX, -0.1f, 0}, 2);
    auto* plate = Make<Trigger>("models/props/Plate", {kX, 0, 0});
    auto* lift = Make<Elevator>("models/props/Elevator", {kX, 3, 0});
    lift->triggerTarget = plate;
    // Both platforms hang on the same plate, so a single press and release shows how differently
    // they react to it.
    auto* two = Make<Elevator2Way>("models/props/Elevator2Way", {kX, 6, 0});
    two->triggerTarget = plate;
    RunFrames(2);
    // Heights are read in local coordinates, which makes them comparable with minY and maxY
    // although the props stand at y 3 and 6.
    auto y = [](engine::Ref<engine::Object>& o) { return o->transform().localPosition().y; };
    EXPECT_NEAR(y(lift->block), lift->minY, 1e-4f);
    auto* box = Box({kX, 0.3f, 0});
    ASSERT_TRUE(RunUntil([&] { return plate->isTrigger; }, 2.0));
    RunSeconds(0.3);  // 0.45 of the 0.94 travel
    // The margins of 0.2 prove the release comes in mid-travel: about 0.45 of the way up lies
    // between 0.2 and 0.74. At either end the lift's turning back would not be tested.
    float mid = y(lift->block);
    EXPECT_GT(mid, lift->minY + 0.2f);
    EXPECT_LT(mid, lift->maxY - 0.2f);
    box->transform().SetPosition({kX + 5, 0.3f, 0});  // released halfway
    float twoAtRelease = y(two->block);
    RunSeconds(1.5);
    EXPECT_NEAR(y(lift->block), lift->minY, 1e-3f);  // back down, exactly at its floor
    EXPECT_LT(y(two->block), twoAtRelease - 0.5f);   // the two-way platform went on
    RunSeconds(3);
    EXPECT_NEAR(y(two->block), two->minY, 1e-3f);
    // The plate is long released here, yet the platform's own isTrigger still holds: one press is
    // enough for the full run.
    EXPECT_TRUE(two->isTrigger);
    float top2 = y(two->block2);
    EXPECT_GT(top2, 0.5f);
    EXPECT_LE(top2, two->maxY2 + 1e-3f);
    RunSeconds(1);
    EXPECT_FLOAT_EQ(y(two->block2), top2);  // both stopped
}

TEST_F(PropsTest, FlagsArePassedOnlyByTheRightCarLeavingTheRightWay) {
    Ground({kX, -0.1f, 0}, 12);
    // Two flags so that passing one does not win the level.
    auto* flag = Make<Flag>("models/props/Flag", {kX, 0, 0});
    auto* botFlag = Make<Flag>("models/props/FlagBot", {kX + 3, 0, 0});
    auto* other = Make<Flag>("models/props/Flag", {kX + 6, 0, 0});
    // The level's own flags are replaced, so winning depends on these three alone.
    gm().levelInfo->flags = {flag, botFlag, other};
    gm().currentCar->SetActive(false);                      // the level's own car stays out of this
    RunFrames(2);                                           // the flags start and subscribe
    // No stroke is drawn in this test, so the event that normally follows one is sent by hand.
    // Sent before the flags subscribe, it would be missed.
    EventCenter::GetInstance()->EventTrigger("GameStart");  // pass areas on
    EXPECT_TRUE(flag->successTrigger->enabled());
    EXPECT_FALSE(flag->drawBlock->enabled());
    auto* carObj = engine::Resources::Instantiate("models/cars/Car0");
    auto* car = carObj->GetComponent<CarController>();
    auto* rb = carObj->GetComponent<engine::Rigidbody2D>();
    // Moved by hand: dynamic (a parked kinematic body meets no static trigger), without gravity.
    rb->SetBodyType(engine::RigidbodyType2D::Dynamic);
    rb->SetGravityScale(0);
    // Jumps the car between two spots to produce one entry and one exit. Three frames at each end
    // let physics notice the overlap and then its end, and zeroing the velocity keeps an earlier
    // push from carrying the car elsewhere. For example, from kX - 0.5 to kX + 1.5 leaves the flag
    // at kX toward the right.
    auto sweep = [&](float from, float to) {
        carObj->transform().SetPosition({from, 0.4f, 0});
        rb->SetVelocity({0, 0});
        RunFrames(3);
        carObj->transform().SetPosition({to, 0.4f, 0});
        rb->SetVelocity({0, 0});
        RunFrames(3);
    };
    sweep(kX + 0.5f, kX - 1.5f);  // the player's car leaving toward the left
    EXPECT_FALSE(flag->isFinished);
    sweep(kX - 0.5f, kX + 1.5f);  // toward the right
    EXPECT_TRUE(flag->isFinished);
    EXPECT_EQ(flag->spins, 1);
    sweep(kX + 2.5f, kX + 1.5f);  // the bot flag, left, by the player's car: never
    EXPECT_FALSE(botFlag->isFinished);
    // The same car changes role through this flag alone, so the sweeps differ only in isBot, the
    // flag and the direction.
    car->isBot = true;
    sweep(kX + 2.5f, kX + 4.5f);  // a bot leaving toward the right
    EXPECT_FALSE(botFlag->isFinished);
    sweep(kX + 3.5f, kX + 1.5f);  // a bot leaving toward the left
    EXPECT_TRUE(botFlag->isFinished);
    sweep(kX - 0.5f, kX + 1.5f);  // a bot does not pass a normal flag
    EXPECT_EQ(flag->spins, 1);
    EXPECT_FALSE(gm().isSccuess);  // two of three flags
    car->isBot = false;
    // The third and last unfinished flag, passed by the player's car again, completes the list and
    // wins the level.
    sweep(kX + 5.5f, kX + 7.5f);
    EXPECT_TRUE(gm().isSccuess);
    EXPECT_EQ(PlayCount("balloonPop"), 1);
    sweep(kX - 0.5f, kX + 1.5f);  // a finished flag spins again, and the win actions run again
    EXPECT_EQ(flag->spins, 2);
    EXPECT_EQ(PlayCount("balloonPop"), 2);
    // Longer than the 2 s between a win and its end panel, so a second panel from the repeated win
    // would have shown by now.
    RunSeconds(2.5);
    EXPECT_EQ(endShows(), 1);  // one win panel only
}

TEST_F(PropsTest, AMapWhoseFlagListIsEmptyIsWonAtItsFlagsFirstQualifyingExit) {
    Ground({kX, -0.1f, 0}, 6);
    auto* flag = Make<Flag>("models/props/Flag", {kX, 0, 0});
    gm().levelInfo->flags.clear();
    // With no flags listed there is none left unfinished, so the check holds from the start. The
    // win still waits for a car to leave the flag, as the steps below show.
    EXPECT_TRUE(gm().levelInfo->CheckSuccess());
    gm().currentCar->SetActive(false);
    RunFrames(2);
    EventCenter::GetInstance()->EventTrigger("GameStart");
    auto* carObj = engine::Resources::Instantiate("models/cars/Car0");
    auto* rb = carObj->GetComponent<engine::Rigidbody2D>();
    rb->SetBodyType(engine::RigidbodyType2D::Dynamic);
    rb->SetGravityScale(0);
    carObj->transform().SetPosition({kX - 0.5f, 0.4f, 0});
    RunFrames(3);
    carObj->transform().SetPosition({kX + 1.5f, 0.4f, 0});
    RunFrames(3);
    EXPECT_TRUE(flag->isFinished);
    EXPECT_TRUE(gm().isSccuess);
    RunSeconds(2.1);
    EXPECT_EQ(endShows(), 1);
}

TEST_F(PropsTest, SawsAndCannonBallsDestroyCarsDeathZonesToo) {
    Ground({kX, -0.1f, 0}, 12);
    // isBot is set before RunCar, so these cars already count as bots when they are destroyed, and
    // none of them ends the attempt.
    auto spawn = [&](float x, bool bot) {
        auto* o = engine::Resources::Instantiate("models/cars/Car0");
        o->transform().SetPosition({x, 0.28f, 0});
        auto* c = o->GetComponent<CarController>();
        c->isBot = bot;
        return c;
    };
    auto* sawCar = spawn(kX - 4, true);
    Make<Saw>("models/props/Saw", {kX - 3.3f, 0.3f, 0});
    auto* ballCar = spawn(kX, true);
    auto* cannon = Make<Cannon>("models/props/Cannon", {kX, 2.5f, 0});
    cannon->transform().SetRotation(180);  // pointing down at the car
    auto* zoneCar = spawn(kX + 4, true);
    Make<DeatZone>("models/props/DeatZone", {kX + 4.8f, 0.2f, 0});
    RunFrames(2);
    int overs = 0;
    // Counts the event itself, which shows directly that no bot reported the end of the game.
    EventCenter::GetInstance()->AddEventListener("GameOver", engine::Action<>([&] { ++overs; }));
    for (auto* c : {sawCar, ballCar, zoneCar})
        c->RunCar();
    cannon->ShootBall();
    // The three hazards act at the same time while the waits run one after another, so a later
    // wait returns at once if its car is already gone.
    ASSERT_TRUE(RunUntil([&] { return !sawCar->gameObject().activeSelf(); }, 3.0)) << "the saw";
    ASSERT_TRUE(RunUntil([&] { return !ballCar->gameObject().activeSelf(); }, 3.0)) << "the ball";
    ASSERT_TRUE(RunUntil([&] { return !zoneCar->gameObject().activeSelf(); }, 3.0)) << "the death zone";
    EXPECT_EQ(overs, 0);  // bots end nothing
    EXPECT_GE(PlayCount("Explosion"), 3);
}

TEST_F(GameSceneTest, WithoutABridgeThePlayersCarFallsIntoTheDeathZoneAndTheAttemptIsLost) {
    SaveLevel(1);
    LoadGameScene();
    // This stroke passes high above the map: it starts the run but bridges nothing, so the car
    // meets the pit as it is.
    ReplayStroke({{-0.5f, 3.5f}, {0.5f, 3.5f}}, 0.3);
    ASSERT_TRUE(RunUntil([&] { return failShows() > 0; }, 8.0));
    EXPECT_FALSE(car().gameObject().activeSelf());
    // The time-out comes 25 s after the start, so a loss before 6 s on the game clock can only
    // have come from the fall.
    EXPECT_LT(engine::Time::time(), 6.0);  // long before the time-out
    EXPECT_EQ(endShows(), 0);
}

}  // namespace

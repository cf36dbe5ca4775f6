/*
 * Checks how routines and delayed calls on a component start, wait, stop and fail. Ticker holds
 * the routines and writes their progress into its fields; the tests start them with
 * StartCoroutine, move the clock on with RunFrames or RunSeconds, then read the fields back.
 * StartCoroutine runs a routine up to its first wait before it returns, so tick counts begin at
 * one, not zero.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/object/Object.h"
#include "engine/routine/Routine.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class Ticker : public Component {
public:
    int ticks = 0;
    // -1 means not woken yet; a wake time from the clock is not negative, so the two cannot be
    // confused.
    float lastWakeTime = -1;
    bool flag = false;
    bool reachedAfterFlag = false;

    Routine EveryFrame() {
        for (;;) {
            ++ticks;
            co_await NextFrame{};
        }
    }
    Routine AfterScaled(float s) {
        co_await WaitSeconds(s);
        lastWakeTime = Time::time();
    }
    Routine AfterReal(float s) {
        co_await WaitRealSeconds(s);
        lastWakeTime = Time::unscaledTime();
    }
    Routine UntilFlag() {
        co_await WaitUntil([this] { return flag; });
        reachedAfterFlag = true;
    }
    Routine Throws() {
        // The wait puts the throw into a later frame update instead of inside StartCoroutine.
        co_await NextFrame{};
        throw std::runtime_error("routine failed");
    }
    Routine StopsItself() {
        ++ticks;
        co_await NextFrame{};
        // Stops the routine from within itself: ticks is 1 after the start, 2 after the first
        // frame, and stays there.
        StopAllCoroutines();
        ++ticks;  // still runs to the next wait
        co_await NextFrame{};
        ++ticks;  // never reached
    }
};

class RoutineTest : public testsupport::EngineTest {};

TEST_F(RoutineTest, RoutineRunsAtOnceThenOncePerFrameAndStopsByHandle) {
    auto* t = Object::Create("t")->AddComponent<Ticker>();
    RoutineHandle h = t->StartCoroutine(t->EveryFrame());
    EXPECT_EQ(t->ticks, 1);  // ran up to its first wait inside the start
    RunFrames(3);
    EXPECT_EQ(t->ticks, 4);
    t->StopCoroutine(h);
    EXPECT_FALSE(h.IsRunning());
    RunFrames(3);
    EXPECT_EQ(t->ticks, 4);
}

TEST_F(RoutineTest, ScaledWaitsHoldAtTimeScaleZeroRealWaitsDoNot) {
    auto* t = Object::Create("t")->AddComponent<Ticker>();
    // A second component, because both routines write lastWakeTime and would overwrite each
    // other's result.
    auto* r = Object::Create("r")->AddComponent<Ticker>();
    Time::SetTimeScale(0);
    t->StartCoroutine(t->AfterScaled(0.5f));
    r->StartCoroutine(r->AfterReal(0.5f));
    RunSeconds(1.0);
    EXPECT_EQ(t->lastWakeTime, -1);
    EXPECT_NEAR(r->lastWakeTime, 0.5f, 0.02f);
    Time::SetTimeScale(1);
    // The frozen second counts for nothing: 0.45 s is short of the 0.5 s wait, and the next 0.1 s
    // carries it past.
    RunSeconds(0.45);
    EXPECT_EQ(t->lastWakeTime, -1);
    RunSeconds(0.1);
    EXPECT_NEAR(t->lastWakeTime, 0.5f, 0.02f);
}

TEST_F(RoutineTest, DelayedCallsFollowScaledTimeAndCancelInvokeDropsThem) {
    auto* t = Object::Create("t")->AddComponent<Ticker>();
    int calls = 0;
    t->Invoke([&] { ++calls; }, 2.0f);
    t->Invoke([&] { calls += 10; }, 3.0f);
    RunSeconds(1.0);
    Time::SetTimeScale(0);
    RunSeconds(5.0);
    EXPECT_EQ(calls, 0);
    Time::SetTimeScale(1);
    // Scaled time is now 1.0 + 0 + 1.05 = 2.05 s: past the first call at 2.0, short of the second
    // at 3.0, which is still pending for CancelInvoke to drop.
    RunSeconds(1.05);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(t->IsInvoking());
    t->CancelInvoke();
    RunSeconds(2.0);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(t->IsInvoking());
}

TEST_F(RoutineTest, RoutinesAndCallsDieWithTheirComponent) {
    Object* o = Object::Create("t");
    auto* t = o->AddComponent<Ticker>();
    int calls = 0;
    t->Invoke([&] { ++calls; }, 0.1f);
    auto h = t->StartCoroutine(t->EveryFrame());
    Destroy(o);
    RunSeconds(0.5);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(calls, 0);
}

TEST_F(RoutineTest, DeactivationStopsRoutinesWaitUntilAndSelfStopAreSafe) {
    Object* o = Object::Create("t");
    auto* t = o->AddComponent<Ticker>();
    auto h = t->StartCoroutine(t->EveryFrame());
    o->SetActive(false);
    EXPECT_FALSE(h.IsRunning());
    o->SetActive(true);
    // EveryFrame already raised ticks when it started, so the count is cleared before StopsItself
    // uses it.
    t->ticks = 0;
    t->StartCoroutine(t->StopsItself());
    RunFrames(3);
    EXPECT_EQ(t->ticks, 2);
    t->StartCoroutine(t->UntilFlag());
    RunFrames(2);
    EXPECT_FALSE(t->reachedAfterFlag);
    t->flag = true;
    RunFrames(1);
    EXPECT_TRUE(t->reachedAfterFlag);
}

TEST_F(RoutineTest, ExceptionInRoutineIsLoggedWithOwner) {
    LogCapture log;
    auto* t = Object::Create("thrower")->AddComponent<Ticker>();
    t->StartCoroutine(t->Throws());
    RunFrames(2);
    EXPECT_EQ(log.Count(LogLevel::Error, "Exception in Ticker routine on 'thrower': routine failed"), 1);
    EXPECT_EQ(t->RunningRoutines(), 0u);
}

}  // namespace

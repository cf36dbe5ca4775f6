/*
 * Starts one tween on the main thread and another on a worker, then checks that the worker's calls
 * are refused and logged while the first tween runs on to its end.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class TweenThreadsTest : public testsupport::EngineTest {};

TEST_F(TweenThreadsTest, CallsFromAnotherThreadAreRefusedAndLogged) {
    LogCapture log;
    float value = 0;
    TweenHandle mainMade =
        tween::To<float>([&] { return value; }, [&](float v) { value = v; }, 1, 0.5f).SetEase(Ease::Linear);
    TweenHandle madeOff;
    int killedOff = -1;
    std::thread worker([&] {
        madeOff = tween::To<float>([&] { return value; }, [&](float v) { value = v; }, 9, 0.5f);
        mainMade.Pause();
        killedOff = tween::KillAll();
    });
    // Joined before the checks, so they race with nothing.
    worker.join();
    EXPECT_FALSE(madeOff.IsActive());
    EXPECT_EQ(killedOff, 0);
    EXPECT_TRUE(mainMade.IsPlaying());
    // One error each for To, Pause and KillAll.
    EXPECT_EQ(log.Count(LogLevel::Error, "main-thread only"), 3);
    RunFrames(45);
    EXPECT_EQ(value, 1.0f);
}

}  // namespace

/*
 * Checks coroutine tasks driven by the engine's frame loop: delays, results, exceptions and
 * cancellation. A task runs up to its first wait when called, and later frames resume it once
 * enough scaled game time has passed. Its outcome is taken by awaiting it, by Result, or by
 * Forget, which logs a failure under the given name.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/routine/Task.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class TaskTest : public testsupport::EngineTest {};

Task<int> Answer(float seconds, CancellationToken ct = {}) {
    co_await Delay(seconds, ct);
    co_return 42;
}

Task<int> Failing() {
    co_await Delay(0.1f);
    throw std::runtime_error("bad reply");
}

Task<std::string> Caller(bool* caught) {
    try {
        co_await Failing();
    } catch (const std::runtime_error& e) {
        *caught = true;
        co_return std::string(e.what());
    }
    co_return std::string("no");
}

// With 0.9 s run, the 1 s delay is still pending. The 2 s at time scale 0 add nothing, and 0.15 s
// more brings game time to 1.05 s, past the end.
TEST_F(TaskTest, DelayOnScaledTimeAndResultThroughAwait) {
    int got = 0;
    // The closure must outlive its coroutine: captures live in the lambda, not in the frame.
    auto body = [&]() -> Task<void> { got = co_await Answer(1.0f); };
    auto outer = body();
    RunSeconds(0.9);
    EXPECT_EQ(got, 0);
    Time::SetTimeScale(0);
    RunSeconds(2.0);
    EXPECT_EQ(got, 0);
    Time::SetTimeScale(1);
    RunSeconds(0.15);
    EXPECT_EQ(got, 42);
    EXPECT_TRUE(outer.IsDone());
}

TEST_F(TaskTest, ExceptionsPropagateThroughAwait) {
    bool caught = false;
    Task<std::string> t = Caller(&caught);
    RunSeconds(0.2);
    ASSERT_TRUE(t.IsDone());
    EXPECT_TRUE(caught);
    EXPECT_EQ(t.Result(), "bad reply");
}

// Cancelling ends the waiting coroutine at its delay, so the line after it does not run. A
// forgotten task treats that as a normal end, while another exception is logged once with the
// task's name.
TEST_F(TaskTest, CancelledDelayEndsQuietlyInForgottenTaskAndFailureIsLogged) {
    LogCapture log;
    CancellationTokenSource cts;
    bool after = false;
    auto body = [&]() -> Task<void> {
        co_await Delay(5.0f, cts.Token());
        after = true;
    };
    body().Forget("waiter");
    RunFrames(3);
    cts.Cancel();
    RunFrames(2);
    EXPECT_FALSE(after);
    EXPECT_EQ(log.Count(LogLevel::Error, "waiter"), 0);

    Failing().Forget("loader");
    RunSeconds(0.2);
    EXPECT_EQ(log.Count(LogLevel::Error, "Task loader failed: bad reply"), 1);
}

TEST_F(TaskTest, AlreadyCancelledTokenThrowsAtOnce) {
    CancellationTokenSource cts;
    cts.Cancel();
    Task<int> t = Answer(1.0f, cts.Token());
    // No frame has run since the call, so the delay must have noticed the cancelled token by
    // itself.
    ASSERT_TRUE(t.IsDone());
    EXPECT_THROW(t.Result(), OperationCanceled);
}

TEST_F(TaskTest, PendingTasksAreDestroyedAtResetWithoutLeaks) {
    // Left waiting on purpose; the fixture's reset must free the frames (checked by LeakSanitizer).
    Answer(100.0f).Forget();
    auto t = Answer(100.0f);
    RunFrames(1);
    EXPECT_FALSE(t.IsDone());
}

}  // namespace

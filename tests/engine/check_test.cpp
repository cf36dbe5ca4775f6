#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Check.h"
#include "engine/core/MainThread.h"
#include "engine/core/Ref.h"

namespace {

// The default response to a broken invariant: the log names the check, then the process stops.
TEST(CheckDeathTest, AHandleReadOffTheMainThreadStopsTheProcessWithTheCheckLogged) {
    if (!PENROAD_CHECKS) GTEST_SKIP() << "invariant checks are compiled out in this build";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    engine::MainThread::BindToCurrentThread();  // as the engine does when it starts
    EXPECT_DEATH(std::thread([] { (void)engine::Ref<engine::EngineObject>().get(); }).join(),
                 "Check failed: .*the handle table is read off the main thread");
}

}  // namespace

/*
 * Checks the two ways back to the main thread: callbacks posted from many threads, and coroutines
 * that await work on the worker pool. Posted callbacks run when the main thread drains its queue,
 * and an awaiting coroutine resumes while frames are being run, so both tests keep pumping until
 * the work has arrived.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/core/MainThread.h"
#include "engine/routine/Task.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class ThreadsTest : public testsupport::EngineTest {};

TEST_F(ThreadsTest, MainThreadQueueFedFromManyThreadsRunsEverythingOnMainInOrderPerThread) {
    constexpr int kThreads = 8, kEach = 500;
    std::vector<std::vector<int>> seen(kThreads);
    std::atomic<int> offMain{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t, &seen, &offMain] {
            for (int i = 0; i < kEach; ++i)
                MainThread::Post([t, i, &seen, &offMain] {
                    if (!MainThread::IsMainThread()) ++offMain;
                    // Runs during Drain on the main thread, so the vectors need no lock although
                    // eight threads post.
                    seen[static_cast<size_t>(t)].push_back(i);
                });
        });
    int drains = 0;
    while (true) {
        MainThread::Drain();
        ++drains;
        size_t total = 0;
        for (auto& s : seen) total += s.size();
        // Draining overlaps with posting, so a single drain may see part of the work; the loop
        // ends once 8 * 500 = 4000 callbacks have run.
        if (total == kThreads * kEach) break;
        std::this_thread::yield();
    }
    for (auto& th : threads) th.join();
    EXPECT_EQ(offMain.load(), 0);
    for (auto& s : seen) {
        ASSERT_EQ(s.size(), static_cast<size_t>(kEach));
        // Order is promised per posting thread, not between threads, hence one list for each.
        for (int i = 0; i < kEach; ++i) EXPECT_EQ(s[static_cast<size_t>(i)], i);
    }
}

TEST_F(ThreadsTest, WorkerAwaitResumesOnMainThreadWithResultOrException) {
    std::thread::id workerId, resumedId;
    int value = 0;
    bool caught = false;
    auto t = [&]() -> Task<void> {
        value = co_await RunOnWorker([&] {
            workerId = std::this_thread::get_id();
            return 7;
        });
        resumedId = std::this_thread::get_id();
        try {
            // The exception thrown on the worker is rethrown at the co_await, where the coroutine
            // can catch it.
            co_await RunOnWorker([]() -> int { throw std::runtime_error("disk"); });
        } catch (const std::runtime_error&) {
            caught = true;
        }
    }();
    // Frames let the coroutine resume and the sleep gives the worker time. The limit of 2000
    // rounds, at least 0.4 s, keeps a lost wake-up from hanging the test.
    for (int i = 0; i < 2000 && !t.IsDone(); ++i) {
        RunFrames(1);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ASSERT_TRUE(t.IsDone());
    EXPECT_EQ(value, 7);
    EXPECT_NE(workerId, std::this_thread::get_id());
    EXPECT_EQ(resumedId, std::this_thread::get_id());
    EXPECT_TRUE(caught);
    ShutdownWorkerPool();
}

}  // namespace

// The analytics wrappers called from SDK threads: the partner tracker reached only through its published
// reporter, and the Firebase queue filled from several threads before the check passes.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <thread>

#include "AnalyticsFixture.h"
#include "engine/core/Gcc12StringWarnings.h"
#include "platform/java/AndroidJava.h"

namespace sdktest {
namespace {

using VexaVesk::Analytics::AdFormat;
using VexaVesk::Analytics::VexaGameAnalyticsManager;
using Json = nlohmann::ordered_json;

constexpr int kThreads = 4;

class AnalyticsThreadsTest : public AnalyticsTest {};

TEST_F(AnalyticsThreadsTest, ReportsFromOtherThreadsSeeNoIdOrTheWholeId) {
    std::atomic<bool> stop{false};
    std::atomic<int> sent{0}, dropped{0};
    std::vector<std::thread> workers;
    for (int i = 0; i < kThreads; ++i) {
        workers.emplace_back([&, i] {
            platform::admob::AdValue paid{platform::admob::AdValue::PrecisionType::Estimated, 100 + i, "USD"};
            while (!stop) {
                // Before the tracker exists this is the idle reporter: dropped, never a crash.
                bool ok = VexaGameAnalyticsManager::Published()->ReportAdmobRevenue(AdFormat::Banner,
                                                                                    "Banner", paid);
                (ok ? sent : dropped)++;
                std::this_thread::yield();
            }
        });
    }
    std::thread off([] { EXPECT_EQ(VexaGameAnalyticsManager::Instance(), nullptr); });
    off.join();
    while (dropped < 20)
        std::this_thread::yield();
    auto* tracker = VexaGameAnalyticsManager::Instance();  // main thread, as at start-up
    ASSERT_NE(tracker, nullptr);
    Frames(3);
    ASSERT_TRUE(tracker->IsInitialized());
    while (sent < 20)
        std::this_thread::yield();
    stop = true;
    for (auto& w : workers)
        w.join();

    auto calls = trace.Find("java", "com.tarnix.track.TrackUtils.trackAdExposeRevenue");
    EXPECT_EQ(static_cast<int>(calls.size()), sent.load());
    for (auto& c : calls) {
        ASSERT_EQ(c.args.size(), 7u);
        EXPECT_EQ(c.args[1], "7d3c2a91-5b4e-4f6a-8e21-c0d9b8a7f615");
        EXPECT_EQ(c.args[0], "com.penroad.game");
        EXPECT_EQ(c.thread, "worker");
    }
}

TEST_F(AnalyticsThreadsTest, AReporterHeldByAnotherThreadOutlivesTheTracker) {
    VexaGameAnalyticsManager::Instance();
    Frames(2);
    auto held = VexaGameAnalyticsManager::Published();
    ASSERT_TRUE(held->IsInitialized());
    std::atomic<bool> go{false};
    std::atomic<int> reports{0};
    std::thread worker([&] {
        while (!go)
            std::this_thread::yield();
        for (int i = 0; i < 200; ++i) {
            held->TrackAdmobAdRevenue(AdFormat::Rewarded, "GetMoney", i);
            VexaGameAnalyticsManager::Published()->TrackAdmobAdRevenue(AdFormat::Rewarded, "GetMoney", i);
            ++reports;
        }
    });
    go = true;
    engine::Engine::ResetForTests();  // the tracker's object goes while the worker reports
    worker.join();
    EXPECT_EQ(reports.load(), 200);
    EXPECT_FALSE(VexaGameAnalyticsManager::Published()->IsInitialized());  // the idle one again
    EXPECT_TRUE(held->IsInitialized());
}

PENROAD_GCC12_STRING_WARNINGS_OFF
TEST_F(AnalyticsThreadsTest, FirebaseQueueFilledFromManyThreadsKeepsEachThreadsOrder) {
    FirebaseAnalyticsService::WireUp();
    std::vector<std::thread> workers;
    for (int i = 0; i < kThreads; ++i) {
        workers.emplace_back([i] {
            for (int n = 0; n < 50; ++n)
                FirebaseAnalyticsService::LogEvent("t" + std::to_string(i), {{"n", n}});
        });
    }
    for (auto& w : workers)
        w.join();
    // The checks were asked for off the main thread: one start, handed to the main thread.
    EXPECT_EQ(trace.Count("firebase", "CheckAndFixDependenciesAsync"), 0);
    EXPECT_EQ(FirebaseAnalyticsService::PendingCount(), 200u);
    Frames(1);
    EXPECT_EQ(trace.Count("firebase", "CheckAndFixDependenciesAsync"), 1);
    EXPECT_EQ(trace.Find("firebase", "CheckAndFixDependenciesAsync")[0].thread, "main");

    // While the queue runs on the main thread, other threads keep calling.
    std::atomic<bool> stop{false};
    std::atomic<int> late{0};
    std::thread caller([&] {
        while (!stop && late < 500) {
            FirebaseAnalyticsService::LogEvent("late", {{"n", late.load()}});
            ++late;
        }
    });
    Seconds(0.3);
    stop = true;
    caller.join();
    ASSERT_TRUE(FirebaseAutoInitializer::IsReady());
    EXPECT_EQ(FirebaseAnalyticsService::PendingCount(), 0u);

    std::map<std::string, int> next;
    int total = 0;
    for (auto& e : trace.Find("firebase", "LogEvent")) {
        std::string name = e.args[0];
        int n = e.args[1]["n"];
        EXPECT_EQ(n, next[name]) << name;  // nothing lost, nothing reordered within a thread
        next[name] = n + 1;
        ++total;
    }
    EXPECT_EQ(total, 200 + late.load());
    for (int i = 0; i < kThreads; ++i)
        EXPECT_EQ(next["t" + std::to_string(i)], 50);
}
PENROAD_GCC12_STRING_WARNINGS_ON

}  // namespace
}  // namespace sdktest

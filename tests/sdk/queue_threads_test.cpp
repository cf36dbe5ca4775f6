/*
 * Checks how work crosses from other threads to the main thread. An action posted through
 * ThreadedCallback::AddCallback waits in a queue until a drain on the main thread, which the first
 * test triggers by calling AdsLogic::OnUpdate itself. The tests flood that queue from eight
 * threads, read the pending reward type while the main thread keeps changing it, and follow one
 * reward from a backend's own thread to the game's callback. The last path takes two drains: one
 * runs SendReward, the next runs the callback that SendReward queued.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "SdkFixture.h"
#include "sdk/OverSeasAd/GlobalProperties.h"

using namespace SDPackage;

namespace {

class QueueThreadsTest : public sdktest::SdkTest {};

TEST_F(QueueThreadsTest, ActionsFromManyThreadsAllRunOnTheMainThreadInPostingOrderPerThread) {
    UseSetting();
    constexpr int kThreads = 8, kEach = 400;
    const auto mainId = std::this_thread::get_id();
    // Neither seen nor offMain has a lock: the actions that write them are expected to run inside
    // OnUpdate, on the same thread that sums the sizes below.
    std::vector<std::vector<int>> seen(kThreads);
    int offMain = 0;
    std::atomic<int> started{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            ++started;
            for (int i = 0; i < kEach; ++i) {
                ThreadedCallback::AddCallback([&, t, i] {
                    if (std::this_thread::get_id() != mainId) ++offMain;
                    seen[static_cast<size_t>(t)].push_back(i);
                    // An action that posts another: it waits for a later drain instead of deadlocking.
                    if (i == kEach - 1)
                        ThreadedCallback::AddCallback([&, t] { seen[static_cast<size_t>(t)].push_back(-1); });
                });
                // Yielding after every 64th post helps the eight threads interleave in the queue
                // instead of each posting its 400 actions in one block.
                if (i % 64 == 0) std::this_thread::yield();
            }
        });
    size_t total = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The goal is 8 * 401 = 3208 entries: 400 numbers and one -1 per thread. The deadline turns a
    // lost action into failed checks instead of an endless loop.
    while (total < static_cast<size_t>(kThreads * (kEach + 1)) &&
           std::chrono::steady_clock::now() < deadline) {
        AdsLogic::OnUpdate(1.0f / 90.0f);
        total = 0;
        for (auto& s : seen)
            total += s.size();
    }
    // The joins come before any ASSERT, because leaving the test with a joinable std::thread would
    // terminate the process, and the threads use locals by reference.
    for (auto& th : threads)
        th.join();
    AdsLogic::OnUpdate(0);
    EXPECT_EQ(offMain, 0);
    for (auto& s : seen) {
        ASSERT_EQ(s.size(), static_cast<size_t>(kEach + 1));
        for (int i = 0; i < kEach; ++i)
            EXPECT_EQ(s[static_cast<size_t>(i)], i);
        // The -1 is posted from inside the action for i = 399, so it has to land behind all of its
        // thread's numbers.
        EXPECT_EQ(s.back(), -1);
    }
    EXPECT_EQ(ThreadedCallback::Pending(), 0u);
}

TEST_F(QueueThreadsTest, PendingRewardTypeCanBeReadFromOtherThreadsWhileTheMainThreadChangesIt) {
    UseSetting();
    std::atomic<bool> stop{false};
    std::atomic<int> bad{0}, reads{0};
    // "Null" is what GetRewardType returns while no reward is pending. Any text outside this set
    // would mean that a reader saw a half-changed value.
    const std::set<std::string> valid{"Null", "GetMoney", "DoubleMoney", "SkipLevel"};
    std::vector<std::thread> readers;
    for (int t = 0; t < 3; ++t)
        readers.emplace_back([&] {
            while (!stop) {
                if (valid.count(AdsLogic::GetRewardType()) == 0) ++bad;
                ++reads;
            }
        });
    const AdsRewardType types[] = {AdsRewardType::GetMoney, AdsRewardType::DoubleMoney,
                                   AdsRewardType::SkipLevel};
    // The loop runs at least 3000 rounds and goes on until the readers have made 3000 reads
    // together, so reads and changes overlap even if the readers start late.
    for (int i = 0; i < 3000 || reads < 3000; ++i) {
        AdsLogic::SetReward([] {}, types[i % 3]);
        // Even rounds send the reward and odd rounds leave it for the next SetReward to replace,
        // so readers meet both ways the type can change. The OnUpdate that follows drains the
        // callbacks SendReward queued.
        if (i % 2 == 0) AdsLogic::SendReward();
        AdsLogic::OnUpdate(0);
    }
    stop = true;
    for (auto& th : readers)
        th.join();
    EXPECT_EQ(bad.load(), 0);
    EXPECT_GE(reads.load(), 3000);
}

// A backend's SDK that reports the reward on its own thread, as the mobile-ads SDKs do.
class SdkThreadView : public TestAdsView {
public:
    // A std::thread destroyed while joinable terminates the process, and the thread body uses this
    // object's members, so it has to end first.
    ~SdkThreadView() override { Join(); }
    void ShowTestBanner(bool) override {}
    void ShowTestInterstitial() override {}
    void ShowTestAppOpen() override {}
    void ShowTestReward() override {
        // Assigning to a std::thread that is still joinable terminates the process, so an earlier
        // show is joined first.
        Join();
        sdk_ = std::thread([this] {
            // The SDK reads the placement for its analytics, then delivers the reward to the main thread.
            auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            std::string type = AdsLogic::GetRewardType();
            // This thread can get here before a placement is readable, so it polls every 100
            // microseconds and gives up after 10 seconds.
            while (type == "Null" && std::chrono::steady_clock::now() < deadline) {
                std::this_thread::sleep_for(std::chrono::microseconds(100));
                type = AdsLogic::GetRewardType();
            }
            placementSeen = type;
            sdkThreadId = std::this_thread::get_id();
            ThreadedCallback::AddCallback([] { AdsLogic::SendReward(); });
            // Set last, so a true value means that the fields above are written and the SendReward
            // action is already queued.
            posted = true;
        });
    }
    void Join() {
        if (sdk_.joinable()) sdk_.join();
    }
    // This text and the thread id below are not atomic; the test reads them only after Join().
    std::string placementSeen;
    std::thread::id sdkThreadId;
    std::atomic<bool> posted{false};

private:
    std::thread sdk_;
};

class TypicalRequestThreadsTest : public sdktest::FacadeTest {};

TEST_F(TypicalRequestThreadsTest, DoubleMoneyRewardCrossesFromTheSdkThreadToTheGameOnTheMainThread) {
    SdkThreadView sdkView;
    TestAdsView::SetCurrent(&sdkView);
    AdsManager* ads = Decide(GlobalProperties::targetId, "ctrl");
    ASSERT_NE(ads, nullptr);
    RunFrames(2);

    const auto mainId = std::this_thread::get_id();
    int money = 100, calls = 0;
    std::thread::id ranOn;
    ads->ShowReward(AdsRewardType::DoubleMoney, [&] {
        ++calls;
        ranOn = std::this_thread::get_id();
        money += 5 * 20;
    });
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The main thread sleeps here without running frames, so the posted action stays in the queue
    // and the zero calls checked below are meaningful.
    while (!sdkView.posted && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    sdkView.Join();
    ASSERT_TRUE(sdkView.posted);
    EXPECT_EQ(calls, 0);  // nothing runs on the SDK's thread
    RunFrames(1);         // the drain runs the reward, which queues the game's callback
    EXPECT_EQ(calls, 0);
    RunFrames(1);  // the next drain runs it
    EXPECT_EQ(calls, 1);
    RunFrames(3);
    EXPECT_EQ(calls, 1);
    // 100 + 5 * 20 = 200 holds only if the callback ran exactly once; a second run would give 300.
    EXPECT_EQ(money, 200);
    EXPECT_EQ(ranOn, mainId);
    EXPECT_NE(sdkView.sdkThreadId, mainId);
    EXPECT_EQ(sdkView.placementSeen, "DoubleMoney");
    EXPECT_EQ(AdsLogic::GetRewardType(), "Null");
    EXPECT_LT(AdsLogic::GetCurrentInterTimer(), 0.05f);  // no interstitial right after the reward
    // Unregisters the view while it still exists, since sdkView is a local that dies at the end of
    // the test.
    TestAdsView::SetCurrent(nullptr);
}

}  // namespace

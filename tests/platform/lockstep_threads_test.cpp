// The stand-ins' worker in lockstep (headless runs): what its items post reaches the game in the frame after
// they were scheduled, however long the real worker takes.
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "PlatformFixture.h"
#include "platform/Scheduler.h"
#include "platform/VendorAds.h"

namespace {

using namespace std::chrono_literals;
using platform::Scheduler;

constexpr float kFrame = 1.0f / 90.0f;

struct Arrival {
    std::string name;
    int64_t frame;
};

class LockstepTest : public platform_test::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        Scheduler::SetLockstep(true);
    }
    void TearDown() override {
        Scheduler::SetLockstep(false);
        PlatformTest::TearDown();
    }
    // One frame as the engine runs it, without waiting for the worker by hand.
    static void Frame() {
        engine::Time::BeginFrame(kFrame);
        platform::Platform::Update();
        engine::MainThread::Drain();
    }
    // A worker item that takes `takes`, then hands `name` to the main thread.
    void Item(const std::string& name, std::chrono::milliseconds takes) {
        Scheduler::OnWorker([this, name, takes] {
            std::this_thread::sleep_for(takes);
            ran_.fetch_add(1);
            engine::MainThread::Post([this, name] {
                arrivals_.push_back({name, engine::Time::frameCount()});
            });
        });
    }

    std::atomic<int> ran_{0};
    std::vector<Arrival> arrivals_;  // main thread only
};

TEST_F(LockstepTest, ItemsRunInTheNextAdvanceAndTheirPostsArriveInThatFrameInOrder) {
    Frame();  // frame 1
    Item("slow", 150ms);
    Scheduler::OnWorker([this] {
        Item("chained", 20ms);  // from the worker: runs in the same hand-over, after what is queued
    });
    Item("quick", 0ms);
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(ran_.load(), 0) << "the worker ran an item before the frame handed it over";

    Frame();  // frame 2: hands the items over and waits for them
    EXPECT_EQ(ran_.load(), 3);
    ASSERT_EQ(arrivals_.size(), 3u);
    const char* expected[] = {"slow", "quick", "chained"};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(arrivals_[i].name, expected[i]);
        EXPECT_EQ(arrivals_[i].frame, 2);
    }
}

TEST_F(LockstepTest, AStandInCallbackLandsAtTheSameFrameEveryRun) {
    const double delay = 0.105;  // not a whole number of frames: no tie on the clock
    platform::Platform::Configure(nlohmann::ordered_json{{"vendorAds", {{"initDelay", delay}}}});
    Frame();  // frame 1
    // The delay runs on the stand-ins' clock from frame 1; its timer schedules the worker item, whose
    // callback reaches the game in the frame after.
    double clock = kFrame;
    int64_t timerFrame = 1;
    while (clock < kFrame + delay) {
        clock += kFrame;
        ++timerFrame;
    }
    const int64_t expected = timerFrame + 1;
    platform::VendorAds::Init("12345678", [this](bool ok, const std::string&) {
        engine::MainThread::Post([this, ok] {
            arrivals_.push_back({ok ? "ok" : "failed", engine::Time::frameCount()});
        });
    });
    for (int i = 0; i < 30; ++i)
        Frame();
    ASSERT_EQ(arrivals_.size(), 1u);
    EXPECT_EQ(arrivals_[0].name, "ok");
    EXPECT_EQ(arrivals_[0].frame, expected);
}

TEST_F(LockstepTest, LeavingLockstepRunsWhatWasHeld) {
    Item("held", 0ms);
    Scheduler::SetLockstep(false);
    Scheduler::WaitIdle();
    EXPECT_EQ(ran_.load(), 1);
    engine::MainThread::Drain();
    ASSERT_EQ(arrivals_.size(), 1u);
    EXPECT_EQ(arrivals_[0].name, "held");
}

TEST_F(LockstepTest, ClearDropsHeldItems) {
    Item("dropped", 0ms);
    Scheduler::Clear();
    Frame();
    EXPECT_EQ(ran_.load(), 0);
    EXPECT_TRUE(arrivals_.empty());
}

}  // namespace

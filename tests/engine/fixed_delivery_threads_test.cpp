// Results from other threads under fixed delivery (headless runs): they reach the game in the frame their
// reservation fixed, in reservation order, however late or early the real threads finish.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/MainThread.h"
#include "engine/core/Time.h"
#include "engine/net/HttpClient.h"
#include "engine/routine/Task.h"
#include "support/EngineFixture.h"

namespace {

using namespace std::chrono_literals;
using engine::Handover;
using engine::MainThread;
using engine::Time;

// Game time that one frame adds in these tests. It is a float widened to double at each addition,
// so expected frames must be found by the same summing, not by division.
constexpr float kFrame = 1.0f / 90.0f;

// The first frame whose unscaled time reaches `seconds` after a start at time 0 (before frame 1), summed as
// the clock sums.
int64_t FrameReaching(double seconds) {
    double t = 0;
    int64_t frame = 0;
    // The body runs at least once, so a delay of 0 gives frame 1. For 0.25, 22 frames reach about
    // 0.244 and 23 reach about 0.256, so the answer is 23.
    do {
        t += kFrame;
        ++frame;
    } while (t < seconds);
    return frame;
}

struct Arrival {
    int id;
    int64_t frame;
};

class FixedDeliveryTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        MainThread::SetFixedDelivery(true);
    }
    void TearDown() override {
        // The threads post closures that point at this fixture, so they must end before the engine
        // and the fixture go.
        for (auto& t : threads_)
            t.join();
        MainThread::SetMaxWaitSeconds(0);
        EngineTest::TearDown();  // turns fixed delivery off again
    }
    // Work posted from another thread that records its id and the frame it reached the game in.
    std::function<void()> Record(int id) {
        // The closure keeps a pointer to the fixture and reads the frame count when it runs, not
        // when it is made or posted. It runs on the main thread, so arrivals_ needs no lock.
        return [this, id] { arrivals_.push_back({id, Time::frameCount()}); };
    }
    void OnThread(std::function<void()> body) { threads_.emplace_back(std::move(body)); }

    std::vector<Arrival> arrivals_;  // main thread only
    // TearDown joins whatever is in here. A test that joins a thread itself must also remove it,
    // since joining twice throws.
    std::vector<std::thread> threads_;
};

TEST_F(FixedDeliveryTest, HandoversArriveInTheirFrameInReservationOrderHoweverTheThreadsRun) {
    // The delays never decrease, so reservation order is also due order: the expected frames are
    // 1, 9, 9, 9, 23, 23 and 45. The real durations are mixed on purpose; id 2 takes 150 ms while
    // id 1, due in the same frame, is ready at once.
    struct Case {
        double delay;
        std::chrono::milliseconds workerTakes;
    } cases[] = {
        {0.0, 120ms}, {0.1, 0ms}, {0.1, 150ms}, {0.1, 30ms}, {0.25, 0ms}, {0.25, 200ms}, {0.5, 60ms},
    };
    const int count = static_cast<int>(std::size(cases));
    for (int id = 0; id < count; ++id) {
        // Reserving on the main thread, before the worker exists, is what fixes the order; the
        // worker only fills the place.
        Handover h = Handover::Reserve(cases[id].delay);
        ASSERT_TRUE(h.Reserved());
        auto work = Record(id);
        OnThread([h, work, takes = cases[id].workerTakes] {
            std::this_thread::sleep_for(takes);
            h.Post(work);
        });
    }
    RunFrames(static_cast<int>(FrameReaching(0.5)) + 3);

    ASSERT_EQ(arrivals_.size(), static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(arrivals_[i].id, i) << "delivered out of reservation order";
        EXPECT_EQ(arrivals_[i].frame, FrameReaching(cases[arrivals_[i].id].delay))
            << "id " << arrivals_[i].id;
    }
}

TEST_F(FixedDeliveryTest, ALaterNotBeforeMovesOneDeliveryAndLeavesTheOthers) {
    // Due in frame 1 by its reservation, but the post's 0.4 moves it to frame 36. The plain one
    // stays in frame 9, so id 1 arrives first although it was reserved second.
    Handover postponed = Handover::Reserve(0);
    Handover plain = Handover::Reserve(0.1);
    OnThread([postponed, work = Record(0)] { postponed.Post(work, 0.4); });
    OnThread([plain, work = Record(1)] {
        std::this_thread::sleep_for(50ms);
        plain.Post(work, 0.05);  // earlier than its own due time: no change
    });
    RunFrames(static_cast<int>(FrameReaching(0.4)) + 2);
    ASSERT_EQ(arrivals_.size(), 2u);
    EXPECT_EQ(arrivals_[0].id, 1);
    EXPECT_EQ(arrivals_[0].frame, FrameReaching(0.1));
    EXPECT_EQ(arrivals_[1].id, 0);
    EXPECT_EQ(arrivals_[1].frame, FrameReaching(0.4));
}

TEST_F(FixedDeliveryTest, AHandoverDroppedUnpostedHoldsNoFrameAndASecondPostIsIgnored) {
    {
        // The block ends the test's own copy, which leaves the worker's captured copy as the last
        // one. The lambda is mutable so that it can reset that copy.
        Handover dropped = Handover::Reserve(0.05);
        OnThread([dropped]() mutable {
            std::this_thread::sleep_for(80ms);
            dropped = Handover{};  // the work was given up: the last copy goes
        });
    }
    Handover twice = Handover::Reserve(0.05);
    // Different ids show which of the two posts was delivered.
    OnThread([twice, first = Record(1), second = Record(2)] {
        twice.Post(first);
        twice.Post(second);
    });
    RunFrames(static_cast<int>(FrameReaching(0.05)) + 5);
    ASSERT_EQ(arrivals_.size(), 1u);
    EXPECT_EQ(arrivals_[0].id, 1);
    EXPECT_EQ(arrivals_[0].frame, FrameReaching(0.05));
    // Nothing may stay queued: neither the dropped reservation nor the ignored second post.
    EXPECT_EQ(MainThread::Pending(), 0u);
}

TEST_F(FixedDeliveryTest, AResultThatNeverComesIsGivenUpOnAfterTheWaitBoundAndDeliveredWhenItComes) {
    MainThread::SetMaxWaitSeconds(0.2);
    // Reserved ahead of `next`, so the work of `next` is held back behind it even though it is
    // posted almost at once.
    Handover stuck = Handover::Reserve(0);
    Handover next = Handover::Reserve(0);
    OnThread([next, work = Record(1)] { next.Post(work); });
    RunFrames(2);  // the first drain waits 0.2 s for `stuck`, then goes on
    ASSERT_EQ(arrivals_.size(), 1u);
    EXPECT_EQ(arrivals_[0].id, 1);
    // A reservation that was given up on keeps its handover usable: this post arrives in the next
    // frame, after the work that overtook it.
    stuck.Post(Record(0));
    RunFrames(1);
    ASSERT_EQ(arrivals_.size(), 2u);
    EXPECT_EQ(arrivals_[1].id, 0);
}

TEST_F(FixedDeliveryTest, ClearDropsReservationsSoALatePostIsLost) {
    Handover h = Handover::Reserve(0);
    MainThread::Clear();
    OnThread([h, work = Record(0)] { h.Post(work); });
    // Joining here makes certain the post has happened before the frames run, so an empty result
    // cannot come from a slow thread.
    threads_.back().join();
    threads_.pop_back();
    RunFrames(3);
    EXPECT_TRUE(arrivals_.empty());
}

TEST_F(FixedDeliveryTest, WithoutFixedDeliveryAHandoverIsAPlainPost) {
    MainThread::SetFixedDelivery(false);
    // The delay of 5 s has no effect without a reservation; the work arrives in frame 1.
    Handover h = Handover::Reserve(5);
    EXPECT_FALSE(h.Reserved());
    OnThread([h, work = Record(0)] { h.Post(work); });
    threads_.back().join();
    threads_.pop_back();
    RunFrames(1);
    ASSERT_EQ(arrivals_.size(), 1u);
    EXPECT_EQ(arrivals_[0].frame, 1);
}

// Tasks awaiting worker work resume in the frame after the one they awaited in, whatever the work takes.
engine::Task<void> AwaitWorker(std::chrono::milliseconds takes, int id, std::vector<Arrival>* out) {
    auto work = engine::RunOnWorker([takes] {
        std::this_thread::sleep_for(takes);
        return 1;
    });
    int one = co_await work;
    // The worker returns 1, so the product keeps the id while still depending on the value that
    // came back through the await.
    out->push_back({id * one, Time::frameCount()});
}

TEST_F(FixedDeliveryTest, WorkerTasksResumeTheFrameAfterTheirAwait) {
    const std::chrono::milliseconds takes[] = {150ms, 0ms, 80ms, 10ms};
    std::vector<int64_t> startedIn;
    for (int id = 0; id < 4; ++id) {
        startedIn.push_back(Time::frameCount());
        AwaitWorker(takes[id], id, &arrivals_).Forget();
        // Tasks 0 and 1 await in frame 0, tasks 2 and 3 in frame 1, so they resume in frames 1, 1,
        // 2 and 2. Task 0 is the slowest and must still come first.
        if (id % 2 == 1) RunFrames(1);  // two awaits per frame
    }
    RunFrames(4);
    ASSERT_EQ(arrivals_.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(arrivals_[i].id, i);
        EXPECT_EQ(arrivals_[i].frame, startedIn[i] + 1) << "task " << i;
    }
    engine::ShutdownWorkerPool();
}

// A loopback server whose answers come quickly, late, or not before the client gives up.
class SlowServer {
public:
    SlowServer() {
        // One request per connection, so no idle connection keeps a server thread occupied.
        server_.set_keep_alive_max_count(1);
        server_.Get("/quick", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("q", "text/plain");
        });
        server_.Get("/late", [](const httplib::Request&, httplib::Response& res) {
            std::this_thread::sleep_for(150ms);
            res.set_content("l", "text/plain");
        });
        server_.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(mutex_);
            // Holds the reply until the destructor releases it; the 5 s bound keeps a broken run
            // from hanging.
            released_.wait_for(lock, 5s, [this] { return release_; });
            res.set_content("s", "text/plain");
        });
        // The system picks a free port. Binding comes before the thread starts because Url needs
        // the number.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // Waits until the server really runs, so that requests, and the stop in the destructor, do
        // not come too early.
        while (!server_.is_running())
            std::this_thread::sleep_for(1ms);
    }
    ~SlowServer() {
        {
            // The release must come before the stop: the listening thread ends only when its
            // handlers have, and a stalled one would hold up the join for the rest of its 5 s.
            std::lock_guard lock(mutex_);
            release_ = true;
        }
        released_.notify_all();
        server_.stop();
        thread_.join();
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable released_;
    bool release_ = false;
};

TEST_F(FixedDeliveryTest, HttpRepliesFailuresAndTimeOutsArriveAtFixedGameTimesAfterTheRequest) {
    // The stalled reply may be written to a connection the client has already closed; by default
    // that signal would end the test process.
    std::signal(SIGPIPE, SIG_IGN);
    SlowServer server;
    // The request with its own time limit is due when that limit of 0.6 s ends. The others are due
    // after the fixed reply time, whether they succeed, are refused or have an unsupported scheme,
    // so a quick failure arrives no earlier than a slow success.
    struct Case {
        std::string url;
        float timeoutSeconds;
        double deliveredAfter;  // game seconds after the request
        bool ok;
        bool timedOut;
    } cases[] = {
        {server.Url("/late"), 0, engine::http::HttpClient::kFixedReplySeconds, true, false},
        {server.Url("/stall"), 0.6f, 0.6, false, true},
        {server.Url("/quick"), 0, engine::http::HttpClient::kFixedReplySeconds, true, false},
        {"http://127.0.0.1:1/refused", 0, engine::http::HttpClient::kFixedReplySeconds, false, false},
        {"ftp://127.0.0.1/rejected", 0, engine::http::HttpClient::kFixedReplySeconds, false, false},
    };
    std::vector<engine::http::Response> responses(std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        engine::http::Request request;
        request.url = cases[i].url;
        request.timeoutSeconds = cases[i].timeoutSeconds;
        // The index is captured by value because the loop moves on; `responses` is captured by
        // reference and must outlive the callbacks.
        engine::http::HttpClient::Send(std::move(request),
                                       [this, i, &responses](const engine::http::Response& r) {
                                           responses[i] = r;
                                           arrivals_.push_back({static_cast<int>(i), Time::frameCount()});
                                       });
    }
    RunFrames(static_cast<int>(FrameReaching(0.6)) + 3);
    engine::http::HttpClient::Shutdown();

    ASSERT_EQ(arrivals_.size(), std::size(cases));
    std::vector<int> order;
    for (const Arrival& a : arrivals_) {
        const Case& c = cases[a.id];
        SCOPED_TRACE(c.url);
        order.push_back(a.id);
        EXPECT_EQ(a.frame, FrameReaching(c.deliveredAfter));
        const auto& r = responses[static_cast<size_t>(a.id)];
        EXPECT_EQ(r.transportOk, c.ok) << r.error;
        EXPECT_EQ(r.timedOut, c.timedOut) << r.error;
    }
    // Due together: in the order sent, not the order the transfers ended.
    EXPECT_EQ(order, (std::vector<int>{0, 2, 3, 4, 1}));
    EXPECT_EQ(responses[0].body, "l");
    EXPECT_EQ(responses[2].body, "q");
}

}  // namespace

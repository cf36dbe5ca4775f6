// The file tool's check of a local file's length against a remote Content-Length: the asynchronous form
// reports from a worker thread through atomic flags, the synchronous form waits on its caller's thread.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "VexaTestSupport.h"
#include "engine/core/Log.h"
#include "vexaads/Common/FileTool.h"

namespace {

using engine::LogCapture;
using engine::LogLevel;
using MarlowenInternelSDK::asyncState;
using MarlowenInternelSDK::FileTool;
using namespace std::chrono_literals;

class FileStateTest : public vexatest::VexaTest {
protected:
    void SetUp() override {
        vexatest::VexaTest::SetUp();
        server.Text("/blob", std::string(1234, 'b'), "application/octet-stream");
        server.Text("/missing", "nope", "text/plain", 404);
        // Answers only once the test lets it, so the caller can look at the flags while the reply is out.
        server.server().Get("/held", [this](const httplib::Request& req, httplib::Response& res) {
            server.Record(req);
            release.wait();
            res.set_content(std::string(1234, 'h'), "application/octet-stream");
        });
        server.Start();
    }
    void TearDown() override {
        if (!released) letGo.set_value();
        server.Stop();
        vexatest::VexaTest::TearDown();
    }

    std::string File(size_t length) {
        std::filesystem::path path = TempDir() / ("local-" + std::to_string(length));
        testsupport::WriteFile(path, std::string(length, 'l'));
        return path.string();
    }
    std::string Missing() { return (TempDir() / "no-such-file").string(); }
    std::string Unreachable() {
        return "http://127.0.0.1:" + std::to_string(vexatest::ClosedPort()) + "/blob";
    }

    // Waits (in real time, no frames: the worker needs none) until the outcome is in.
    static bool WaitDone(const asyncState& outcome, double seconds = 10) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!outcome.isDone.load(std::memory_order_acquire)) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }
    // The synchronous form on a thread of its own, as its callers run it.
    static bool SyncOnWorker(const std::string& filePath, const std::string& url) {
        bool result = false;
        std::thread worker([&] { result = FileTool::Instance().CheckLoaclFileStateSync(filePath, url); });
        worker.join();
        return result;
    }

    vexatest::LoopbackServer server;
    std::promise<void> letGo;
    std::shared_future<void> release = letGo.get_future().share();
    bool released = false;
};

struct Case {
    const char* name;
    bool fileExists;
    size_t fileLength;
    bool reachable;
    const char* route;
    bool equal;
    bool requestSent;
    const char* infoLine;  // the length line of the synchronous form, or none
    bool errorLine;
};

const std::vector<Case> kCases = {
    {"same length", true, 1234, true, "/blob", true, true, "ContentLength: 1234    fileInfo.Length: 1234",
     false},
    {"other length", true, 1000, true, "/blob", false, true, "ContentLength: 1234    fileInfo.Length: 1000",
     false},
    {"empty local file", true, 0, true, "/blob", false, true, "ContentLength: 1234    fileInfo.Length: 0",
     false},
    {"no local file", false, 0, true, "/blob", false, false, nullptr, false},
    {"HTTP error", true, 4, true, "/missing", false, true, nullptr, true},
    {"unreachable", true, 1234, false, "/blob", false, false, nullptr, true},
};

TEST_F(FileStateTest, TheAsynchronousCheckAnswersFalseAndReportsItsOutcomeThroughTheFlags) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        std::string path = c.fileExists ? File(c.fileLength) : Missing();
        std::string url = c.reachable ? server.Url(c.route) : Unreachable();
        int sentBefore = server.Count(c.route);
        auto outcome = std::make_shared<asyncState>();
        LogCapture log;
        EXPECT_FALSE(FileTool::Instance().CheckLoaclFileState(path, url, outcome));
        ASSERT_TRUE(WaitDone(*outcome));
        EXPECT_EQ(outcome->state.load(std::memory_order_relaxed), c.equal);
        EXPECT_EQ(server.Count(c.route) - sentBefore, c.requestSent ? 1 : 0);
        // The length line only for equal lengths in this form.
        EXPECT_EQ(log.Count(LogLevel::Info, "ContentLength: "), c.equal ? 1 : 0);
        if (c.equal) {
            EXPECT_EQ(log.Count(LogLevel::Info, c.infoLine), 1);
        }
        EXPECT_EQ(log.Count(LogLevel::Error, ""), c.errorLine ? 1 : 0);
    }
}

TEST_F(FileStateTest, TheSynchronousCheckAnswersWhetherTheLengthsAreEqual) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        std::string path = c.fileExists ? File(c.fileLength) : Missing();
        std::string url = c.reachable ? server.Url(c.route) : Unreachable();
        int sentBefore = server.Count(c.route);
        LogCapture log;
        EXPECT_EQ(SyncOnWorker(path, url), c.equal);
        EXPECT_EQ(server.Count(c.route) - sentBefore, c.requestSent ? 1 : 0);
        EXPECT_EQ(log.Count(LogLevel::Info, "ContentLength: "), c.infoLine ? 1 : 0);
        if (c.infoLine) {
            EXPECT_EQ(log.Count(LogLevel::Info, c.infoLine), 1);
        }
        EXPECT_EQ(log.Count(LogLevel::Error, ""), c.errorLine ? 1 : 0);
        EXPECT_EQ(log.Count(LogLevel::Warning, ""), 0);  // never the main thread's blocking warning
    }
}

TEST_F(FileStateTest, TheAsynchronousOutcomeArrivesOnlyWithTheReplyAndOutlivesTheCallersHandle) {
    std::string path = File(1234);
    auto outcome = std::make_shared<asyncState>();
    std::weak_ptr<asyncState> watch = outcome;
    EXPECT_FALSE(FileTool::Instance().CheckLoaclFileState(path, server.Url("/held"), outcome));
    auto deadline = std::chrono::steady_clock::now() + 5s;
    while (server.Count("/held") == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
    ASSERT_EQ(server.Count("/held"), 1);
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(outcome->isDone.load(std::memory_order_acquire));  // the reply is still held
    EXPECT_FALSE(outcome->state.load(std::memory_order_relaxed));

    // Polled from this thread while the worker writes: the flags are atomic, isDone last.
    std::atomic<bool> sawDone{false};
    std::thread poller([&, keep = outcome] {
        while (!keep->isDone.load(std::memory_order_acquire))
            std::this_thread::yield();
        sawDone = keep->state.load(std::memory_order_relaxed);
    });
    outcome.reset();  // the worker and the poller still hold it
    released = true;
    letGo.set_value();
    poller.join();
    EXPECT_TRUE(sawDone.load());
    deadline = std::chrono::steady_clock::now() + 5s;
    while (!watch.expired() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
    EXPECT_TRUE(watch.expired());  // the worker let go of it after reporting
}

}  // namespace

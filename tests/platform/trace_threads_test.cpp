// A short headless session with a trace file, as --platform-trace writes it: one JSON object per line with
// t, sdk, call, args and thread, main-thread calls and worker callbacks in the order they happened.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "PlatformFixture.h"
#include "engine/core/Gcc12StringWarnings.h"
#include "platform/Firebase.h"
#include "platform/GameAnalytics.h"
#include "platform/MobileAds.h"
#include "platform/Trace.h"
#include "platform/java/AndroidJava.h"

namespace platform_test {
namespace {

using platform::Platform;
using Json = nlohmann::ordered_json;

// Reads trace files back and checks their layout, order and thread labels, first after a scripted
// session and then after four threads have written at once. Both tests call Shutdown before
// reading, so the file is complete by then. A line that fails to parse is reported here and left
// out of the result, and a file that cannot be opened gives an empty list, so the callers check
// the number of lines before looking at them.
std::vector<Json> ReadLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<Json> lines;
    std::string line;
    while (std::getline(in, line)) {
        EXPECT_NO_THROW(lines.push_back(Json::parse(line))) << line;
    }
    return lines;
}

TEST(TraceFile, HeadlessSessionWritesJsonLines) {
    // This test has no fixture, so it binds the main thread, clock and platform itself; the "main"
    // and "worker" labels depend on the binding.
    engine::MainThread::BindToCurrentThread();
    engine::Time::Reset();
    Platform::ResetForTests();
    // Kept in the build folder: the sample in platform/README.md comes from this file.
    std::string tracePath = std::string(PENROAD_BINARY_DIR) + "/platform-trace-sample.jsonl";
    std::string configPath = std::string(PENROAD_BINARY_DIR) + "/platform-trace-sample-config.json";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before InitFromOptions reads it.
    std::ofstream(configPath) << R"({"headlessAdSeconds": 0.5, "rewardCountdownSeconds": 0.25,
        "gameAnalytics": {"abTestingId": "demo", "abTestingVariantId": "ctrl", "remoteConfigDelay": 0.2}})";
    Platform::InitFromOptions(configPath, tracePath, true);

    platform::GameAnalytics::Initialize();
    // 0.25 s is past the 0.2 s config delay, so the variant query below is traced with "ctrl".
    Platform::StepForTests(0.25);
    (void)platform::GameAnalytics::GetABTestingVariantId();
    platform::firebase::FirebaseApp::CheckAndFixDependenciesAsync(nullptr);
    std::shared_ptr<platform::admob::RewardedAd> rewarded;
    platform::admob::MobileAds::Initialize([](const auto&) {});
    platform::admob::RewardedAd::Load("reward-unit", {}, [&](auto ad, auto) { rewarded = ad; });
    Platform::StepForTests(0.6);
    ASSERT_NE(rewarded, nullptr);
    rewarded->Show([](const platform::admob::Reward&) {});
    // 0.6 s covers both the 0.25 s reward countdown and the 0.5 s ad length, so the reward and the
    // close both happen before Shutdown.
    Platform::StepForTests(0.6);
    auto track = platform::AndroidJavaClass("com.tarnix.track.TrackUtils");
    track.CallStatic("trackGameLevelStart", "com.example.game", "gaid", "1");
    platform::GameAnalytics::NewProgressionEvent(platform::GAProgressionStatus::Start, "Level_1");
    Platform::Shutdown();  // joins the worker and closes the file

    std::vector<Json> lines = ReadLines(tracePath);
    ASSERT_GE(lines.size(), 15u);
    double lastT = 0;
    for (const auto& l : lines) {
        ASSERT_TRUE(l.is_object());
        std::vector<std::string> keys;
        for (const auto& [k, v] : l.items())
            keys.push_back(k);
        // Json is an ordered type and keeps the keys as they stand in the file, so this checks
        // their order as well as their names.
        EXPECT_THAT(keys, ::testing::ElementsAre("t", "sdk", "call", "args", "thread")) << l.dump();
        EXPECT_TRUE(l["t"].is_number()) << l.dump();
        EXPECT_TRUE(l["sdk"].is_string() && l["call"].is_string() && l["args"].is_array()) << l.dump();
        EXPECT_THAT(l["thread"].get<std::string>(), ::testing::AnyOf("main", "worker")) << l.dump();
        EXPECT_GE(l["t"].get<double>(), lastT) << "every frame waits for the worker, so time only grows";
        lastT = l["t"].get<double>();
    }
    std::vector<std::string> calls;
    for (const auto& l : lines) {
        calls.push_back(l["sdk"].get<std::string>() + " " + l["call"].get<std::string>() + " " +
                        l["thread"].get<std::string>());
    }
    // A superset match lets the session write other lines too; the order of the ad callbacks is
    // checked separately below.
    EXPECT_THAT(calls,
                ::testing::IsSupersetOf(
                    {"gameanalytics Initialize main", "gameanalytics OnRemoteConfigsUpdated main",
                     "admob MobileAds.Initialize.complete worker", "admob RewardedAd.Load.complete worker",
                     "presenter ShowFullScreen main", "admob RewardedAd.OnUserEarnedReward worker",
                     "java com.tarnix.track.TrackUtils.trackGameLevelStart main"}));
    // Gives the index of the first matching line, or calls.size() when there is none.
    auto at = [&](const std::string& c) { return std::find(calls.begin(), calls.end(), c) - calls.begin(); };
    EXPECT_LT(at("admob RewardedAd.OnAdFullScreenContentOpened worker"),
              at("admob RewardedAd.OnUserEarnedReward worker"));
    EXPECT_LT(at("admob RewardedAd.OnUserEarnedReward worker"),
              at("admob RewardedAd.OnAdFullScreenContentClosed worker"));
    for (const auto& l : lines) {
        if (l["call"] == "GetABTestingVariantId") {
            EXPECT_EQ(l["args"], Json::parse(R"(["ctrl"])"));
        }
        if (l["call"] == "RewardedAd.OnAdPaid") {
            EXPECT_EQ(l["args"], Json::parse(R"(["reward-unit", 25000, "Estimated", "USD"])"));
        }
        if (l["call"] == "com.tarnix.track.TrackUtils.trackGameLevelStart") {
            EXPECT_EQ(l["args"], Json::parse(R"(["com.example.game", "gaid", "1"])"));
        }
    }
    // Drops the session's configuration so that later tests in the same process start from
    // defaults.
    Platform::ResetForTests();
}

// Four threads write 200 events each to one file, so 4 x 200 = 800 lines must come back. Writes
// that ran into each other would fail to parse in ReadLines or change the count.
PENROAD_GCC12_STRING_WARNINGS_OFF
TEST(TraceFile, LinesFromManyThreadsStayWhole) {
    // Makes the test's thread the main one, so the four writers are labelled "worker".
    engine::MainThread::BindToCurrentThread();
    Platform::ResetForTests();
    std::string path = std::string(PENROAD_BINARY_DIR) + "/platform-trace-threads.jsonl";
    ASSERT_TRUE(Platform::SetTraceFile(path));
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // The index is captured by value, because the loop changes t while the threads are
        // running.
        threads.emplace_back([t] {
            for (int i = 0; i < 200; ++i)
                platform::firebase::FirebaseAnalytics::LogEvent("e" + std::to_string(t));
        });
    }
    // All writers must have finished before Shutdown, or late events could miss the file.
    for (auto& th : threads)
        th.join();
    Platform::Shutdown();
    auto lines = ReadLines(path);
    ASSERT_EQ(lines.size(), 800u);
    for (const auto& l : lines)
        EXPECT_EQ(l["thread"], "worker");
    // Reached when the count is right; a failed ASSERT returns earlier and leaves the file in the
    // build folder to look at.
    std::filesystem::remove(path);
    Platform::ResetForTests();
}
PENROAD_GCC12_STRING_WARNINGS_ON

}  // namespace
}  // namespace platform_test

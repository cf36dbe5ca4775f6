// The game run from outside, as a player's replayed touches: the verdict shows in the log and the saved
// record.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Files.h"
#include "support/TempDir.h"

extern char** environ;

namespace {

int RunGame(const std::vector<std::string>& args) {
    std::vector<std::string> all{std::string(PENROAD_BINARY_DIR) + "/app/penroad"};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Fixture(const std::string& name) {
    return std::string(PENROAD_SOURCE_DIR) + "/tests/fixtures/" + name;
}

// The stand-in's advertising id, as the platform configuration ships it.
std::string TrackerCall(const std::string& method, const std::string& level) {
    return "\"call\":\"com.tarnix.track.TrackUtils." + method +
           "\",\"args\":[\"com.penroad.game\",\"7d3c2a91-5b4e-4f6a-8e21-c0d9b8a7f615\",\"" + level + "\"]";
}

TEST(AppRunTest, AReplayedBridgeStrokeWinsAndTheRecordAdvances) {
    testing_support::TempDir dir;
    std::filesystem::path data = dir / "data", log = dir / "log.txt", trace = dir / "trace.jsonl";
    ASSERT_EQ(RunGame({"--headless", "--seconds", "20", "--data-dir", data.string(), "--log", log.string(),
                       "--platform-trace", trace.string(), "--input", Fixture("map0_bridge.jsonl")}),
              0);
    auto text = engine::ReadFile(log.string());
    ASSERT_TRUE(text);
    EXPECT_NE(text->find("Flag: 'Flag' passed, every flag is finished"), std::string::npos) << *text;
    EXPECT_NE(text->find("EndPanel.Show: level 1 won"), std::string::npos);
    EXPECT_EQ(text->find("FailPanel.Show"), std::string::npos);
    auto record = engine::ReadFile((data / "UserData.json").string());
    ASSERT_TRUE(record);
    EXPECT_EQ(record->rfind("{\"currentLevel\":2,", 0), 0u) << *record;
    // The partner tracker hears the level start and the win, keyed by the advertising id.
    auto calls = engine::ReadFile(trace.string());
    ASSERT_TRUE(calls);
    EXPECT_NE(calls->find(TrackerCall("trackGameLevelStart", "1")), std::string::npos) << *calls;
    EXPECT_NE(calls->find(TrackerCall("trackGameLevelSuccessful", "1")), std::string::npos);
    EXPECT_EQ(calls->find("trackGameLevelFailed"), std::string::npos);
}

TEST(AppRunTest, AStrokeThatBridgesNothingLosesAndLeavesTheRecordAlone) {
    testing_support::TempDir dir;
    std::filesystem::path data = dir / "data", log = dir / "log.txt", trace = dir / "trace.jsonl";
    ASSERT_EQ(RunGame({"--headless", "--seconds", "14", "--data-dir", data.string(), "--log", log.string(),
                       "--platform-trace", trace.string(), "--input", Fixture("sky_stroke.jsonl")}),
              0);
    auto text = engine::ReadFile(log.string());
    ASSERT_TRUE(text);
    EXPECT_NE(text->find("CarController: player car 'Car0' destroyed"), std::string::npos) << *text;
    EXPECT_NE(text->find("FailPanel.Show: level 1 lost"), std::string::npos);
    EXPECT_EQ(text->find("EndPanel.Show"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(data / "UserData.json"));  // nothing changed, nothing written
    auto calls = engine::ReadFile(trace.string());
    ASSERT_TRUE(calls);
    EXPECT_NE(calls->find(TrackerCall("trackGameLevelFailed", "1")), std::string::npos) << *calls;
    EXPECT_EQ(calls->find("trackGameLevelSuccessful"), std::string::npos);
}

}  // namespace

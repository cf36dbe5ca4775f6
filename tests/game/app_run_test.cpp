// The game run from outside, as a player's replayed touches: the verdict shows in the log and the saved
// record.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Files.h"
#include "support/AppRun.h"
#include "support/Process.h"
#include "support/TempDir.h"

namespace {

std::string Fixture(const std::string& name) {
    return std::string(PENROAD_SOURCE_DIR) + "/tests/fixtures/" + name;
}

// The stand-in's advertising id, as the platform configuration ships it: the trace file shows it masked.
std::string TrackerCall(const std::string& method, const std::string& level) {
    return "\"call\":\"com.tarnix.track.TrackUtils." + method +
           "\",\"args\":[\"com.penroad.game\",\"7d3c2a91... (36 chars)\",\"" + level + "\"]";
}

// The app fixtures count from the game scene and wait for its intro bar (about 5 s) before the player draws.
TEST(AppRunTest, AReplayedBridgeStrokeWinsAndTheClaimAdvancesTheRecord) {
    testing_support::TempDir dir;
    std::filesystem::path data = dir / "data", log = dir / "log.txt", trace = dir / "trace.jsonl";
    ASSERT_EQ(testing_support::RunApp({"--headless", "--seconds", "25", "--data-dir", data.string(), "--log",
                                       log.string(), "--platform-trace", trace.string(), "--input",
                                       Fixture("app_map0_bridge_claim.jsonl")}),
              0);
    auto text = engine::ReadFile(log.string());
    ASSERT_TRUE(text);
    EXPECT_NE(text->find("Flag: 'Flag' passed, every flag is finished"), std::string::npos) << *text;
    EXPECT_NE(text->find("EndPanel.Show: level 1 won"), std::string::npos);
    EXPECT_EQ(text->find("FailPanel.Show"), std::string::npos);
    auto record = engine::ReadFile((data / "UserData.json").string());
    ASSERT_TRUE(record);
    EXPECT_EQ(record->rfind("{\"currentLevel\":2,\"currentMoney\":", 0), 0u) << *record;
    EXPECT_EQ(record->find("\"currentMoney\":0,"), std::string::npos) << *record;  // the reward was paid
    // The partner tracker hears the level start and the win, keyed by the advertising id.
    auto calls = engine::ReadFile(trace.string());
    ASSERT_TRUE(calls);
    EXPECT_NE(calls->find(TrackerCall("trackGameLevelStart", "1")), std::string::npos) << *calls;
    EXPECT_NE(calls->find(TrackerCall("trackGameLevelSuccessful", "1")), std::string::npos);
    EXPECT_EQ(calls->find("trackGameLevelFailed"), std::string::npos);
    EXPECT_EQ(calls->find("7d3c2a91-5b4e-4f6a-8e21-c0d9b8a7f615"), std::string::npos);
}

TEST(AppRunTest, AStrokeThatBridgesNothingLosesAndLeavesTheRecordAlone) {
    testing_support::TempDir dir;
    std::filesystem::path data = dir / "data", log = dir / "log.txt", trace = dir / "trace.jsonl";
    ASSERT_EQ(testing_support::RunApp({"--headless", "--seconds", "18", "--data-dir", data.string(), "--log",
                                       log.string(), "--platform-trace", trace.string(), "--input",
                                       Fixture("app_sky_stroke.jsonl")}),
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

namespace {

// The ad road as a player meets it: the app starts in the loading scene, the A/B switch picks the backend
// from the configured variant, the game opens after the bar, a stroke wins, the five-times button shows a
// rewarded ad whose reward the stand-in grants from its worker thread, and the game pays five times.
TEST(AppRunTest, FiveTimesAfterAWinPaysFiveRewardsThroughTheChosenBackend) {
    struct Case {
        const char* variant;
        const char* decision;
        const char* rewardCallback;  // how the backend's SDK reports the reward, from its own thread
    } cases[] = {
        {"ctrl", "test Admob", "\"call\":\"RewardedAd.OnUserEarnedReward\""},
        {"1", "test Vexa",
         "\"call\":\"com.corvanta.admob.overseasadsbridge.Interface.AdsCallback.onAdDismissed\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variant);
        testing_support::TempDir dir;
        std::filesystem::path data = dir / "data", log = dir / "log.txt", trace = dir / "trace.jsonl",
                              config = dir / "platform.json";
        ASSERT_TRUE(engine::WriteFileAtomic(
            config.string(),
            std::string("{\"gameAnalytics\": {\"abTestingId\": \"KQRV7_ZPLH3mwYbnJdsx8k4T\", "
                        "\"abTestingVariantId\": \"") +
                c.variant + "\"}}"));
        ASSERT_EQ(
            testing_support::RunApp({"--headless", "--seconds", "25", "--data-dir", data.string(), "--log",
                                     log.string(), "--platform", config.string(), "--platform-trace",
                                     trace.string(), "--input", Fixture("app_map0_bridge_five_times.jsonl")}),
            0);
        auto text = engine::ReadFile(log.string());
        ASSERT_TRUE(text);
        EXPECT_NE(text->find(c.decision), std::string::npos) << *text;
        const std::string won = "EndPanel.Show: level 1 won, coins 1, reward ";
        size_t at = text->find(won);
        ASSERT_NE(at, std::string::npos) << *text;
        int reward = std::atoi(text->c_str() + at + won.size());
        EXPECT_GE(reward, 11);

        auto record = engine::ReadFile((data / "UserData.json").string());
        ASSERT_TRUE(record);
        EXPECT_EQ(
            record->rfind("{\"currentLevel\":2,\"currentMoney\":" + std::to_string(5 * reward) + ",", 0), 0u)
            << *record;

        auto calls = engine::ReadFile(trace.string());
        ASSERT_TRUE(calls);
        EXPECT_NE(calls->find("\"call\":\"NewProgressionEvent\",\"args\":[\"Complete\",\"Level_1\"]"),
                  std::string::npos);
        EXPECT_NE(calls->find("\"call\":\"RewardGranted\",\"args\":[\"Rewarded\""), std::string::npos)
            << *calls;
        // Some callback of the chosen SDK arrived from its worker thread.
        bool fromWorker = false;
        for (size_t p = calls->find(c.rewardCallback); p != std::string::npos;
             p = calls->find(c.rewardCallback, p + 1)) {
            size_t end = calls->find('\n', p);
            if (calls->substr(p, end - p).find("\"thread\":\"worker\"") != std::string::npos)
                fromWorker = true;
        }
        EXPECT_TRUE(fromWorker);
    }
}

}  // namespace

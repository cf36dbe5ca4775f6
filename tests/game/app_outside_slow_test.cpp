// The app run from outside, several times on one data folder: attribution at each start and level-up, the app
// going to the background and back through replayed lines, read from the platform trace, the log and the
// settings store.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "crosspromotion/CpServer.h"
#include "engine/core/Files.h"
#include "support/AppRun.h"
#include "support/Process.h"
#include "support/TempDir.h"

namespace {

using nlohmann::json;

std::string Fixture(const std::string& name) {
    return std::string(PENROAD_SOURCE_DIR) + "/tests/fixtures/" + name;
}

// Every line of the trace file; a line that is not JSON fails the test.
std::vector<json> ReadTrace(const std::filesystem::path& file) {
    std::vector<json> out;
    auto text = engine::ReadFile(file.string());
    EXPECT_TRUE(text) << file;
    if (!text) return out;
    std::istringstream in(*text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        json j = json::parse(line, nullptr, false);
        EXPECT_FALSE(j.is_discarded()) << line;
        if (!j.is_discarded()) out.push_back(std::move(j));
    }
    return out;
}

std::vector<json> Calls(const std::vector<json>& trace, const std::string& sdk, const std::string& call) {
    std::vector<json> out;
    for (const auto& e : trace)
        if (e.value("sdk", "") == sdk && e.value("call", "") == call) out.push_back(e);
    return out;
}

// The Adjust tokens handed to the SDK, in order.
std::vector<std::string> AdjustTokens(const std::vector<json>& trace) {
    std::vector<std::string> out;
    for (const auto& e : Calls(trace, "adjust", "TrackEvent"))
        out.push_back(e["args"][0].value("token", "<none>"));
    return out;
}

// One key of the settings store as saved on disk; nullopt when absent.
std::optional<json> Stored(const std::filesystem::path& data, const std::string& key) {
    auto text = engine::ReadFile((data / "settings.json").string());
    if (!text) return std::nullopt;
    json store = json::parse(*text, nullptr, false);
    if (store.is_discarded() || !store.contains(key)) return std::nullopt;
    return store[key];
}

size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t p = text.find(part); p != std::string::npos; p = text.find(part, p + 1))
        ++n;
    return n;
}

TEST(AppOutsideTest, AttributionRegistersOnTheFirstStartLogsInEveryStartAndSendsEachLevelUp) {
    testing_support::TempDir dir;
    std::filesystem::path data = dir / "data";
    // First start: a won level claimed, so the game advances to level 2 once.
    std::filesystem::path log1 = dir / "log1.txt", trace1 = dir / "trace1.jsonl";
    ASSERT_EQ(testing_support::RunApp({"--headless", "--seconds", "25", "--data-dir", data.string(), "--log",
                                       log1.string(), "--platform-trace", trace1.string(), "--input",
                                       Fixture("app_map0_bridge_claim.jsonl")}),
              0);
    auto record = engine::ReadFile((data / "UserData.json").string());
    ASSERT_TRUE(record);
    ASSERT_EQ(record->rfind("{\"currentLevel\":2,", 0), 0u) << *record;
    EXPECT_EQ(AdjustTokens(ReadTrace(trace1)), (std::vector<std::string>{"pr0reg", "pr0lgn", "pr0lvl"}));
    auto registered = Stored(data, "AdjustRegister");
    ASSERT_TRUE(registered);
    EXPECT_EQ(*registered, (json{{"type", "int"}, {"value", 1}}));
    auto text = engine::ReadFile(log1.string());
    ASSERT_TRUE(text);
    EXPECT_EQ(Count(*text, "Track Event: pr0reg"), 1u) << *text;
    EXPECT_EQ(Count(*text, "Track Event: pr0lgn"), 1u);
    EXPECT_EQ(Count(*text, "Track Event: pr0lvl"), 1u);
    EXPECT_EQ(text->find("empty token"), std::string::npos);

    // Second start on the same install: the login alone.
    std::filesystem::path trace2 = dir / "trace2.jsonl";
    ASSERT_EQ(testing_support::RunApp({"--headless", "--seconds", "3", "--data-dir", data.string(),
                                       "--platform-trace", trace2.string()}),
              0);
    EXPECT_EQ(AdjustTokens(ReadTrace(trace2)), (std::vector<std::string>{"pr0lgn"}));
    EXPECT_EQ(Stored(data, "AdjustRegister"), registered);
}

// Background and back while the game scene is on: the ad SDK hears both; with the remote pattern "1" the
// resume stores the game time and the AdMob backend shows its app-open ad from the foreground event, with "0"
// neither happens.
TEST(AppOutsideTest, APauseAndResumeReachTheAdSdkAndThePatternDecidesTheAppOpenAd) {
    struct Case {
        const char* pattern;  // the remote "openAdsPattern"; nullptr: not sent, which counts as "1"
        bool appOpen;
    } cases[] = {{nullptr, true}, {"0", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern ? c.pattern : "(absent)");
        testing_support::TempDir dir;
        std::filesystem::path data = dir / "data", log = dir / "log.txt", trace = dir / "trace.jsonl",
                              input = dir / "input.jsonl", config = dir / "platform.json";
        json remote = json::object();
        if (c.pattern) remote["openAdsPattern"] = c.pattern;
        ASSERT_TRUE(engine::WriteFileAtomic(config.string(),
                                            json{{"gameAnalytics", {{"remoteConfigs", remote}}}}.dump()));
        ASSERT_TRUE(engine::WriteFileAtomic(input.string(),
                                            "{\"scene\": \"GameScene\"}\n"
                                            "{\"t\": 6, \"type\": \"pause\"}\n"
                                            "{\"t\": 8, \"type\": \"resume\"}\n"));
        ASSERT_EQ(testing_support::RunApp({"--headless", "--seconds", "20", "--data-dir", data.string(),
                                           "--log", log.string(), "--platform", config.string(),
                                           "--platform-trace", trace.string(), "--input", input.string()}),
                  0);
        auto entries = ReadTrace(trace);
        auto states = Calls(entries, "admob", "AppStateEventNotifier.AppStateChanged");
        ASSERT_EQ(states.size(), 2u);
        EXPECT_EQ(states[0]["args"], json::array({"Background"}));
        EXPECT_EQ(states[1]["args"], json::array({"Foreground"}));
        double paused = states[0]["t"], resumed = states[1]["t"];
        EXPECT_NEAR(resumed - paused, 2.0, 0.05);

        // The game scene blocks app-open ads; only the resume may open them again.
        int afterResume = 0, whilePlaying = 0;
        for (const auto& show : Calls(entries, "admob", "AppOpenAd.Show")) {
            double t = show["t"];
            if (t >= resumed) ++afterResume;
            if (t > resumed - 8 && t < resumed) ++whilePlaying;
        }
        EXPECT_EQ(whilePlaying, 0);
        EXPECT_EQ(afterResume, c.appOpen ? 1 : 0);

        auto text = engine::ReadFile(log.string());
        ASSERT_TRUE(text);
        EXPECT_EQ(Count(*text, std::string("remotConfigState : ") + (c.pattern ? c.pattern : "1")), 2u)
            << *text;
        auto gameTime = Stored(data, "GameTime");
        ASSERT_EQ(gameTime.has_value(), c.appOpen);
        if (gameTime) {
            EXPECT_EQ((*gameTime)["type"], "float");
            // The play clock of the pacing rules at the resume: the run's game time then, give or take
            // the facade's late start in the loading scene.
            double stored = (*gameTime)["value"];
            EXPECT_GT(stored, resumed - 2.0);
            EXPECT_LE(stored, resumed + 0.05);
        }
    }
}

// The install watch from outside: the player opens the list, presses PLAY on a recommended game (its store
// link shows in the trace), the game becomes installed 20 s later as the platform file says, the poll finds
// it, the reward panel opens and the claim pays the player and reports the gift to the server.
TEST(AppOutsideTest, APlayPressThenAnInstallTwentySecondsLaterPaysTheDailyReward) {
    std::signal(SIGPIPE, SIG_IGN);
    const std::string api = "/api/zt/data/analysis/", report = "/rep/api/zt/data/analysis/report/";
    struct Case {
        const char* what;
        const char* platform;
        bool paid;
    } cases[] = {
        // The press comes about 13 s after start; the install follows 20 s later.
        {"installed", R"({"packageInstalls": [{"package": "com.alpha", "at": 34}]})", true},
        {"never installed", "{}", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cp_test::CpServer server;
        json area = {{"object",
                      {{"apiHost", server.Base() + "/rep/"},
                       {"areaStatus", 0},
                       {"appInfoList", json::array({{{"id", 2},
                                                     {"appName", "Pen Road"},
                                                     {"appStatus", false},
                                                     {"pkgName", "com.penroad.game"}}})}}}};
        server.Json("GET " + api + "areaInfo/appInfo", area.dump());
        server.Json("GET " + api + "gameInfo/list",
                    R"({"object":[{"gameName":"Alpha","gameIcon":"icons/a.png",
            "gamePkgName":"com.alpha","gameUrl":"","recommendStatus":true}]})");
        server.Json("POST " + report + "gameClick", R"({"object":null})");
        server.Json("POST " + report + "giftGet", R"({"object":null})");

        testing_support::TempDir dir;
        std::filesystem::path assets = dir / "assets", data = dir / "data", trace = dir / "trace.jsonl",
                              config = dir / "platform.json";
        std::filesystem::copy(PENROAD_ASSETS_DIR, assets, std::filesystem::copy_options::recursive);
        auto network = engine::ReadFile((assets / "Config" / "NetworkConfig.json").string());
        ASSERT_TRUE(network);
        json net = json::parse(*network);
        net["_productionConfig"]["baseUrl"] = server.Base();
        net["_productionConfig"]["resourceBaseUrl"] = server.Base() + "/res";
        ASSERT_TRUE(engine::WriteFileAtomic((assets / "Config" / "NetworkConfig.json").string(), net.dump()));
        ASSERT_TRUE(engine::WriteFileAtomic(config.string(), c.platform));
        ASSERT_EQ(testing_support::RunApp({"--headless", "--seconds", "42", "--assets", assets.string(),
                                           "--data-dir", data.string(), "--platform", config.string(),
                                           "--platform-trace", trace.string(), "--input",
                                           Fixture("app_cross_promotion_play_claim.jsonl")}),
                  0);

        auto entries = ReadTrace(trace);
        auto opened = Calls(entries, "application", "OpenURL");
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0]["args"], json::array({"market://details?id=com.alpha", true, "no app store"}));
        EXPECT_EQ(server.Hits(report + "gameClick"), 1);
        auto installed = Calls(entries, "application", "PackageInstalled");
        ASSERT_EQ(installed.size(), c.paid ? 1u : 0u);
        if (c.paid) {
            double pressed = opened[0]["t"], at = installed[0]["t"];
            EXPECT_NEAR(at - pressed, 20.0, 1.5);
        }
        EXPECT_EQ(server.Hits(report + "giftGet"), c.paid ? 1 : 0);
        auto record = engine::ReadFile((data / "UserData.json").string());
        if (c.paid) {
            ASSERT_TRUE(record);
            EXPECT_EQ(record->rfind("{\"currentLevel\":1,\"currentMoney\":500,", 0), 0u) << *record;
            // Once a day: the day's record of paid games is in the settings store.
            auto archive = engine::ReadFile((data / "settings.json").string());
            ASSERT_TRUE(archive);
            EXPECT_NE(archive->find(R"(\"dailyAlreadyPromotionList\":[\"com.alpha\"])"), std::string::npos)
                << *archive;
        } else {
            EXPECT_TRUE(!record || record->find("\"currentMoney\":0,") != std::string::npos);
        }
    }
}

}  // namespace

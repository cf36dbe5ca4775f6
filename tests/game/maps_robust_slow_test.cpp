// Every map's committed stroke is one a player can repeat, and no map is free: the stroke wins at every start
// phase its touch stream can have against the frames and with its points moved a little in most tries (played
// through LevelPlay, as maps_test does), and through the executable itself at several start phases; no
// small dash dropped alone anywhere in the sky wins an elevator pit.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "LevelPlay.h"
#include "MapPlayTest.h"
#include "PlayChecks.h"
#include "engine/app/Application.h"
#include "engine/core/Files.h"
#include "engine/resources/Resources.h"
#include "engine/settings/Settings.h"
#include "support/Process.h"
#include "support/TempDir.h"

namespace {

using levelplay::Attempt;
using levelplay::LevelPlay;

constexpr int kMaps = 200;

std::string Solution(int map) {
    return std::string(PENROAD_SOURCE_DIR) + "/tests/fixtures/solutions/" + std::to_string(map) + ".jsonl";
}

class RobustMapTest : public maptest::MapPlayTest, public ::testing::WithParamInterface<int> {};

TEST_P(RobustMapTest, TheCommittedStrokeWinsAtEveryStartPhaseAndWithJitteredPoints) {
    int map = GetParam();
    std::string text = levelplay::ReadText(Solution(map));
    ASSERT_FALSE(text.empty()) << "map " << map << " has no solution";
    Attempt at{map, 0, 0, true};
    auto phases = levelplay::PlayAtPhases(*play_, at, text);
    std::ostringstream lost;
    for (double p : phases.lost)
        lost << " +" << p * 1000 << " ms";
    EXPECT_TRUE(phases.lost.empty()) << "map " << map << " is lost when its touches start" << lost.str();
    levelplay::Stroke stroke = levelplay::ReplayStroke(text);
    ASSERT_GE(stroke.points.size(), 2u);
    int wins = levelplay::JitterWins(*play_, at, stroke, levelplay::kJitterTries, 1);
    EXPECT_GE(wins, levelplay::kJitterWinsNeeded)
        << "map " << map << ": its stroke with points moved by 0.05 wins " << wins << " of "
        << levelplay::kJitterTries;
}

INSTANTIATE_TEST_SUITE_P(Maps, RobustMapTest, ::testing::Range(0, kMaps));

// The elevator pits, whose plate a dash dropped on it once pressed: the platform must take more than that.
std::vector<int> ElevatorPits() {
    std::ifstream in(std::string(PENROAD_SOURCE_DIR) + "/tests/fixtures/solutions/index.json");
    auto index = nlohmann::json::parse(in, nullptr, false);
    std::vector<int> maps;
    for (int m = 0; m < kMaps && index.is_object(); ++m) {
        auto e = index.find(std::to_string(m));
        if (e != index.end() && e->is_object() && e->value("archetype", "") == "elevator_pit")
            maps.push_back(m);
    }
    return maps;
}

class DashMapTest : public RobustMapTest {};

TEST_P(DashMapTest, NoDashDroppedInTheSkyWins) {
    int map = GetParam();
    auto won = levelplay::WinningDashes(*play_, map);
    for (const auto& s : won)
        ADD_FAILURE() << "map " << map << " is won by a dash at (" << s.points[0].x << ", " << s.points[0].y
                      << ")";
    EXPECT_GT(levelplay::DashGrid().size(), 80u);
}

INSTANTIATE_TEST_SUITE_P(ElevatorPits, DashMapTest, ::testing::ValuesIn(ElevatorPits()));

TEST(RobustMapChecks, TheElevatorPitsAreListed) {
    EXPECT_GE(ElevatorPits().size(), 10u);
}

TEST(RobustMapChecks, AShiftedReplayMovesEveryTouchAndKeepsTheSceneMarker) {
    std::string text =
        "{\"scene\": \"GameScene\"}\n{\"t\": 0.5, \"type\": \"down\", \"x\": 10, \"y\": 20}\n"
        "{\"t\": 0.525, \"type\": \"up\", \"x\": 12, \"y\": 20}\n";
    std::istringstream out(levelplay::ShiftedReplay(text, 0.003));
    std::string row;
    std::vector<nlohmann::json> rows;
    while (std::getline(out, row))
        rows.push_back(nlohmann::json::parse(row));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]["scene"], "GameScene");
    EXPECT_DOUBLE_EQ(rows[1]["t"].get<double>(), 0.503);
    EXPECT_DOUBLE_EQ(rows[2]["t"].get<double>(), 0.528);
    EXPECT_EQ(rows[2]["x"], 12);
}

TEST(RobustMapChecks, TheStrokeReadBackFromAReplayHasItsCornersOnly) {
    levelplay::Stroke s{{{-1.2f, -0.9f}, {0.1f, -0.4f}, {1.3f, -0.95f}}};
    levelplay::Stroke back = levelplay::ReplayStroke(levelplay::StrokeReplay(s));
    ASSERT_EQ(back.points.size(), s.points.size());
    for (size_t i = 0; i < s.points.size(); ++i) {
        EXPECT_NEAR(back.points[i].x, s.points[i].x, 0.01f);
        EXPECT_NEAR(back.points[i].y, s.points[i].y, 0.01f);
    }
}

TEST(RobustMapChecks, ThePhasesSpanAFrameAndATouchInterval) {
    const auto& p = levelplay::StartPhases();
    double widestGap = 0, lastInFrame = 0;
    std::vector<double> inFrame;
    for (double v : p)
        if (v < 1.0 / 90.0) inFrame.push_back(v);
    std::sort(inFrame.begin(), inFrame.end());
    for (size_t i = 1; i < inFrame.size(); ++i)
        widestGap = std::max(widestGap, inFrame[i] - inFrame[i - 1]);
    lastInFrame = inFrame.empty() ? 0 : inFrame.back();
    EXPECT_LE(widestGap, 0.002) << "phases across a frame leave a gap";
    EXPECT_GE(lastInFrame + widestGap, 1.0 / 90.0 - 1e-9);
    EXPECT_NE(std::find(p.begin(), p.end(), 0.025), p.end()) << "one touch interval later";
}

// The executable, as a player's saved record and replayed touches drive it: the maps whose strokes once won
// only at some start timings, each at several timings.
class RobustAppRunTest : public ::testing::TestWithParam<int> {};

TEST_P(RobustAppRunTest, TheCommittedStrokeWinsThroughTheExecutableAtSeveralStartTimings) {
    int map = GetParam();
    std::string text = levelplay::ReadText(Solution(map));
    ASSERT_FALSE(text.empty());
    auto defaults = engine::ReadFile(std::string(PENROAD_ASSETS_DIR) + "/Data/UserData.json");
    ASSERT_TRUE(defaults);
    auto record = nlohmann::json::parse(*defaults);
    record["currentLevel"] = map + 1;
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    for (double phase : {0.0, 0.003, 0.006, 0.008}) {
        SCOPED_TRACE("start +" + std::to_string(phase));
        testing_support::TempDir dir;
        std::filesystem::create_directories(dir / "data");
        std::ofstream(dir / "data/UserData.json") << record.dump();
        // The game scene opens after the loading scene; the intro bar ends about 5 s later.
        std::ofstream(dir / "input.jsonl") << "{\"scene\": \"GameScene\"}\n"
                                           << levelplay::ShiftedReplay(text, 5.0 + phase);
        ASSERT_EQ(testing_support::RunProcess({std::string(PENROAD_BINARY_DIR) + "/app/penroad", "--headless",
                                               "--seconds", "22", "--data-dir", dir / "data", "--log",
                                               dir / "log.txt", "--input", dir / "input.jsonl"}),
                  0);
        auto log = engine::ReadFile(dir / "log.txt");
        ASSERT_TRUE(log);
        std::string level = std::to_string(map + 1);
        EXPECT_NE(log->find("EndPanel.Show: level " + level + " won"), std::string::npos) << *log;
        EXPECT_EQ(log->find("FailPanel.Show"), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(Maps, RobustAppRunTest, ::testing::Values(64, 70, 91, 113, 136, 154, 179));

}  // namespace

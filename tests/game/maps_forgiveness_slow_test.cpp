// The forgiveness figures in tests/fixtures/solutions/forgiveness.json are the maps as they are: the fixed
// shaped strokes, played again through LevelPlay, win each map as often as recorded, shape by shape. A map
// changed without measuring it again fails here. Replaying all 200 maps costs over an hour of CPU, so the
// tier plays every 20th map; PENROAD_FORGIVENESS_ALL=1 plays them all (as tools/measure_forgiveness.py does).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <tuple>
#include <vector>

#include "LevelPlay.h"
#include "MapPlayTest.h"
#include "engine/app/Application.h"
#include "engine/resources/Resources.h"
#include "engine/settings/Settings.h"

namespace {

using levelplay::Attempt;
using levelplay::LevelPlay;

constexpr int kMaps = 200;

const nlohmann::json& Figures() {
    static const nlohmann::json figures = [] {
        std::ifstream in(std::string(PENROAD_SOURCE_DIR) + "/tests/fixtures/solutions/forgiveness.json");
        return nlohmann::json::parse(in, nullptr, false);
    }();
    return figures;
}

TEST(ForgivenessFigures, CoverEveryMapWithEveryShape) {
    const auto& f = Figures();
    ASSERT_TRUE(f.is_object()) << "forgiveness.json is missing or not JSON";
    int strokes = f.value("strokes", 0);
    ASSERT_GT(strokes, 0);
    for (int m = 0; m < kMaps; ++m) {
        const auto& e = f["maps"][std::to_string(m)];
        ASSERT_TRUE(e.is_object()) << "map " << m << " is not measured";
        int sum = 0;
        for (int s = 0; s < levelplay::kStrokeShapes; ++s)
            sum += e["byShape"].value(levelplay::StrokeShapeName(static_cast<levelplay::StrokeShape>(s)), -1);
        EXPECT_EQ(sum, e.value("wins", -1)) << "map " << m << ": the shapes' wins do not add up";
        EXPECT_LE(sum, strokes) << "map " << m;
    }
}

// One test per map and shape, so each stays short and ctest runs them in parallel.
class ForgivenessTest : public maptest::MapPlayTest,
                        public ::testing::WithParamInterface<std::tuple<int, int>> {};

TEST_P(ForgivenessTest, TheShapedStrokesWinAsOftenAsRecorded) {
    auto [map, shape] = GetParam();
    const auto& f = Figures();
    ASSERT_TRUE(f.is_object()) << "forgiveness.json is missing or not JSON";
    const char* name = levelplay::StrokeShapeName(static_cast<levelplay::StrokeShape>(shape));
    int recorded = f["maps"][std::to_string(map)]["byShape"].value(name, -1);
    auto strokes = levelplay::ShapedStrokes(f.value("strokes", 0));
    int wins = 0;
    for (size_t i = shape; i < strokes.size(); i += levelplay::kStrokeShapes)
        if (play_->PlayStroke(Attempt{map, 0, 0, true}, strokes[i]).verdict == levelplay::Verdict::Won)
            ++wins;
    EXPECT_EQ(wins, recorded) << "map " << map << ": " << name << " strokes win " << wins
                              << " times; run tools/measure_forgiveness.py";
}

std::vector<int> ReplayedMaps() {
    const char* all = std::getenv("PENROAD_FORGIVENESS_ALL");
    int step = all != nullptr && std::string(all) == "1" ? 1 : 20;
    std::vector<int> maps;
    for (int m = 0; m < kMaps; m += step)
        maps.push_back(m);
    return maps;
}

INSTANTIATE_TEST_SUITE_P(Maps, ForgivenessTest,
                         ::testing::Combine(::testing::ValuesIn(ReplayedMaps()),
                                            ::testing::Range(0, levelplay::kStrokeShapes)));

}  // namespace

// All 200 maps through every map check, and every car on one map of each kind. Slow: the Release build runs
// these.
#include <gtest/gtest.h>

#include "MapPlay.h"

namespace maptest {
namespace {

INSTANTIATE_TEST_SUITE_P(Maps, MapSolutionTest, ::testing::Range(0, kMaps));
INSTANTIATE_TEST_SUITE_P(Maps, MapMeasureTest, ::testing::Range(0, kMaps));
INSTANTIATE_TEST_SUITE_P(Maps, MapPartsTest, ::testing::Range(0, kMaps));

// The first map of every archetype, and the lessons: one of each kind of puzzle.
std::vector<int> RepresentativeMaps() {
    std::vector<int> maps;
    std::set<std::string> kinds;
    for (int m = 0; m < kMaps; ++m) {
        const auto& e = Index()[std::to_string(m)];
        if (!e.is_object()) continue;
        if (kinds.insert(e.value("archetype", "")).second) maps.push_back(m);
    }
    return maps;
}

class EveryCarTest : public MapPlayTest, public ::testing::WithParamInterface<int> {};

TEST_P(EveryCarTest, WinsOneMapOfEachKindWithItsSolution) {
    int car = GetParam();
    auto maps = RepresentativeMaps();
    ASSERT_GE(maps.size(), 12u);
    for (int map : maps) {
        Attempt a{map, car, car % 7, false};
        auto o = play_->PlayReplay(a, Fixture(std::to_string(map) + ".jsonl"));
        EXPECT_EQ(o.verdict, Verdict::Won) << "car " << car << " on map " << map << " ("
                                           << Index()[std::to_string(map)].value("archetype", "")
                                           << "): " << levelplay::VerdictName(o.verdict);
    }
}

INSTANTIATE_TEST_SUITE_P(Cars, EveryCarTest, ::testing::Range(0, kCars));

}  // namespace
}  // namespace maptest

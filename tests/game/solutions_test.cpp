// Every shipped map can be won: its solution stroke, replayed, passes every flag and opens the win panel.
#include <gtest/gtest.h>

#include "game/Game/GameManager.h"
#include "game/Game/Line.h"
#include "support/GameFixture.h"

namespace {

using engine::Vec2;
using gametest::GameSceneTest;

// Replays one stored stroke per map on the loaded scene and expects the win panel to open once and
// the fail panel not at all. Maps count from 0 and levels from 1, so map 0 is saved as level 1.
struct Solution {
    int map;
    std::vector<Vec2> stroke;
};

class SolutionTest : public GameSceneTest, public ::testing::WithParamInterface<Solution> {};

TEST_P(SolutionTest, TheSolutionStrokeWins) {
    const Solution& s = GetParam();
    SaveLevel(s.map + 1);
    LoadGameScene();
    ReplayStroke(s.stroke, 0.3, 1.0, 40, 0.3);
    ASSERT_TRUE(RunUntil([&] { return !line().canDrawLine; }, 3.0)) << "the stroke was not released";
    // Waits for either ending, so a lost map stops the run at once and the next check names it,
    // instead of using up the 26 seconds.
    ASSERT_TRUE(RunUntil([&] { return endShows() > 0 || failShows() > 0; }, 26.0));
    EXPECT_EQ(endShows(), 1) << "map " << s.map << " was lost";
    EXPECT_EQ(failShows(), 0);
}

INSTANTIATE_TEST_SUITE_P(Maps, SolutionTest,
                         ::testing::Values(Solution{0, {{-0.9f, -0.9f}, {0.9f, -0.9f}}},
                                           Solution{1, {{-1.6f, -0.93f}, {-0.02f, -0.54f}}},
                                           Solution{2, {{-0.7f, -0.48f}, {1.1f, -0.48f}}},
                                           Solution{3, {{-0.5f, 3.5f}, {0.5f, 3.5f}}},
                                           Solution{4, {{-0.5f, 3.5f}, {0.5f, 3.5f}}}));

}  // namespace

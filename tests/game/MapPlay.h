/*
 * Three parameterised suites each take a map number, turn it into an attempt with Default and hand
 * it to the play_ object the base fixture builds afresh for every test. Two judge the outcome that
 * comes back; the third walks the built object tree with the View and Covers helpers. The parsed
 * index is the state kept between tests. The TEST_P bodies are defined in this header, so only one
 * source file of a test binary may include it, and that file chooses the maps by instantiating the
 * suites.
 */
#pragma once
// The map tests' fixture and the checks made on each map (tools/solver/LevelPlay plays the real game, as a
// player plays it): the committed winning stroke of a map wins with the record's car, drawing nothing loses,
// the fixed random strokes win as often as the record of tools/solve_levels.py says, and the map has its
// parts and fits both screen shapes. maps_test.cpp runs them on a few maps of different kinds (under every
// build, sanitizers included); maps_slow_test.cpp runs them on all 200 maps. Each map is its own test.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>

#include "LevelPlay.h"
#include "MapPlayTest.h"
#include "engine/Engine.h"
#include "engine/app/Application.h"
#include "engine/object/Object.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/WheelJoint2D.h"
#include "engine/resources/Resources.h"
#include "engine/settings/Settings.h"
#include "game/Game/CameraController.h"
#include "game/Game/Cannon.h"
#include "game/Game/CarController.h"
#include "game/Game/Coin.h"
#include "game/Game/Flag.h"
#include "game/Game/GameManager.h"
#include "game/Game/LevelInfo.h"
#include "game/Game/LineTip.h"
#include "game/Game/Person.h"
#include "game/Game/Saw.h"
#include "game/Game/Trigger.h"
#include "game/UserData.h"

namespace maptest {

using levelplay::Attempt;
using levelplay::LevelPlay;
using levelplay::Verdict;

// Compared with MapCount() in the parts test, so a map added or removed has to change this number
// too.
constexpr int kMaps = 200;
// Wins are compared exactly with the index, so a new number here needs the index measured again
// with the same number.
constexpr int kRandomStrokes = 12;  // as tools/solve_levels.py measures
constexpr int kCars = 16;

inline std::string Fixture(const std::string& name) {
    return std::string(PENROAD_SOURCE_DIR) + "/tests/fixtures/solutions/" + name;
}

inline const nlohmann::json& Index() {
    static nlohmann::json index = [] {
        std::ifstream in(Fixture("index.json"));
        // With exceptions off, an absent or malformed file gives a discarded value instead of a
        // throw during the static's initialisation.
        return nlohmann::json::parse(in, nullptr, false);
    }();
    return index;
}

class MapSolutionTest : public MapPlayTest, public ::testing::WithParamInterface<int> {};

TEST_P(MapSolutionTest, TheCommittedStrokeWinsWithTheRecordsCar) {
    int map = GetParam();
    std::string replay = Fixture(std::to_string(map) + ".jsonl");
    // Checked before playing, so that a map without a stroke is reported as such and not as a lost
    // game.
    ASSERT_TRUE(std::filesystem::exists(replay)) << "map " << map << " has no solution";
    auto o = play_->PlayReplay(Default(map), replay);
    EXPECT_EQ(o.verdict, Verdict::Won) << "map " << map << ": " << levelplay::VerdictName(o.verdict)
                                       << " after " << o.seconds << " s, car at x " << o.carX;
    EXPECT_EQ(o.flagsPassed, o.flagCount);
}

class MapMeasureTest : public MapPlayTest, public ::testing::WithParamInterface<int> {};

TEST_P(MapMeasureTest, NothingDrawnLosesAndRandomStrokesWinAsRecorded) {
    int map = GetParam();
    auto nothing = play_->PlayStroke(Default(map), levelplay::NothingStroke());
    // A level that never started would also pass the not-won check below and prove nothing.
    EXPECT_NE(nothing.verdict, Verdict::NotDrawn) << "the dot in the corner must start the level";
    EXPECT_NE(nothing.verdict, Verdict::Won) << "map " << map << " is won with nothing drawn";
    int wins = 0;
    Attempt quick = Default(map);
    // Only the Won verdict is counted from these attempts; nothing else in their outcomes is read.
    quick.stopEarly = true;
    for (const auto& s : levelplay::RandomStrokes(kRandomStrokes))
        if (play_->PlayStroke(quick, s).verdict == Verdict::Won) ++wins;
    std::printf("map %d: %d of %d random strokes win\n", map, wins, kRandomStrokes);
    RecordProperty("randomWins", wins);
    const auto& entry = Index()[std::to_string(map)];
    ASSERT_TRUE(entry.is_object()) << "tests/fixtures/solutions/index.json has no map " << map;
    // An entry without the number reads as -1, which no count of wins can equal, so it fails as
    // well.
    EXPECT_EQ(wins, entry.value("randomWins", -1))
        << "the game plays map " << map << " differently from the record: run tools/solve_levels.py";
}

// The world rectangle a screen shows (the camera is centred on the origin).
inline engine::Rect View(float w, float h) {
    float half = CameraController::OrthographicSizeFor(w, h);
    float width = CameraController::VisibleWidth(w, h, half);
    // The rectangle starts at its lowest x and y, not at its centre: a half height of 10 and a
    // width of 11 give {-5.5, -10, 11, 20}.
    return {-width / 2, -half, width, 2 * half};
}

// Touching edges count as covered and there is no tolerance: an outer {0, 0, 10, 10} covers {2, 0,
// 8, 10}, since 2 + 8 is 10, but not {2, 0, 9, 10}.
inline bool Covers(const engine::Rect& outer, const engine::Rect& inner) {
    return outer.x <= inner.x && outer.y <= inner.y && outer.x + outer.width >= inner.x + inner.width &&
           outer.y + outer.height >= inner.y + inner.height;
}

class MapPartsTest : public MapPlayTest, public ::testing::WithParamInterface<int> {};

TEST_P(MapPartsTest, HasItsPartsAndFitsTallAndTallerScreens) {
    int map = GetParam();
    engine::Rect tall = View(1080, 1920), taller = View(1080, 2400);
    // The second view is narrower but higher, so neither contains the other and the checks below
    // have to consider both.
    ASSERT_LT(taller.width, tall.width);
    ASSERT_GT(taller.height, tall.height);
    ASSERT_EQ(play_->MapCount(), kMaps);
    SCOPED_TRACE("map " + std::to_string(map));
    // A failed ASSERT inside this lambda leaves only the lambda; the failure is still recorded,
    // and the test goes on after Inspect.
    bool built = play_->Inspect(Default(map), [&](engine::Object& root) {
        auto* info = root.GetComponent<LevelInfo>();
        ASSERT_NE(info, nullptr);
        // Guards the GetChild(1) call on the next line.
        ASSERT_GE(root.transform().childCount(), 2);
        EXPECT_EQ(info->StartPos.get(), root.transform().GetChild(1)) << "child 1 is the start";
        ASSERT_FALSE(info->flags.empty());
        std::set<const Flag*> listed;
        for (auto& f : info->flags) {
            ASSERT_TRUE(f) << "a listed flag is missing";
            listed.insert(f.get());
        }
        // The reverse direction: a flag that stands in the map but is not in the list fails under
        // its own name.
        for (auto* f : root.GetComponentsInChildren<Flag>())
            EXPECT_TRUE(listed.count(f)) << f->gameObject().name();
        // Everything the player must see and reach is inside the narrower view.
        auto inView = [&](const engine::Transform& t, const char* what) {
            engine::Vec3 p = t.position();
            // The right edge of the narrower view: -width / 2 + width is width / 2. Together with
            // the height of the lower view below, this accepts just the area that both screens
            // show. The object's position is tested, not its outline, so a part of it may stick
            // out.
            EXPECT_LE(std::fabs(p.x), taller.x + taller.width)
                << what << " '" << t.gameObject().name() << "'";
            EXPECT_LE(std::fabs(p.y), tall.height / 2) << what << " '" << t.gameObject().name() << "'";
        };
        inView(*info->StartPos, "start");
        for (auto* c : root.GetComponentsInChildren<Flag>())
            inView(c->transform(), "flag");
        // A map without any object of a kind passes that kind's loop; apart from the flag list, no
        // minimum is asked for.
        for (auto* c : root.GetComponentsInChildren<Coin>())
            inView(c->transform(), "coin");
        for (auto* c : root.GetComponentsInChildren<Person>())
            inView(c->transform(), "bystander");
        for (auto* c : root.GetComponentsInChildren<Saw>())
            inView(c->transform(), "saw");
        for (auto* c : root.GetComponentsInChildren<Cannon>())
            inView(c->transform(), "cannon");
        for (auto* c : root.GetComponentsInChildren<Trigger>())
            inView(c->transform(), "plate");
        for (auto* c : root.GetComponentsInChildren<CarController>())
            inView(c->transform(), "car");
        for (auto* c : root.GetComponentsInChildren<LineTip>())
            inView(c->transform(), "hint");
        // The drawable surface covers both views.
        bool covered = false;
        // One single trigger collider on layer 0 must cover both views. Two colliders that each
        // cover one view, or that cover them only when joined, do not count.
        for (auto* c : root.GetComponentsInChildren<engine::Collider2D>())
            if (c->gameObject().layer() == 0 && c->isTrigger())
                covered = covered || (Covers(c->bounds(), tall) && Covers(c->bounds(), taller));
        EXPECT_TRUE(covered) << "the drawable surface leaves part of a screen undrawable";
    });
    // Without this, a map for which Inspect reports failure could pass with none of the checks
    // above made.
    ASSERT_TRUE(built);
}

}  // namespace maptest

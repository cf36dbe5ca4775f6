#pragma once
// The real game scene in a fresh headless engine, with input replayed from JSON Lines files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "sdk/Ads/TestAdsSdk.h"
#include "support/EngineFixture.h"

namespace engine {
class Component;
class Object;
}  // namespace engine
class AdsManager;
class GameManager;
class Line;
class CarController;

namespace gametest {

class GameSceneTest : public testsupport::EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Saves a record at `level` (map level - 1) in the data folder.
    void SaveLevel(int level);
    // Plays `fixture` (tests/fixtures/maps/) in place of map `map`: the resource store becomes the shipped
    // assets with that one file swapped, so a test of a game rule keeps its layout when the shipped maps
    // change.
    void UseMapFixture(int map, const std::string& fixture);
    // Loads the game scene (build index 1), runs the frame that builds it and, unless `intro`, ends the intro
    // bar at once so the player can draw from the next frame.
    void LoadGameScene(bool intro = false);
    // A tap (press, release a frame later) at a screen point, or at the centre of a UI object's rectangle;
    // runs the frames that deliver it. Fails the test when something else lies on top of the object.
    void TapAt(engine::Vec2 screen);
    void Tap(const engine::Component& target);
    void Tap(const engine::Object& target);
    // Replays a committed fixture from tests/fixtures/.
    void Replay(const std::string& fixture);
    // Writes and replays a stroke through world points: press at `t0`, `moves` moves over `seconds`, then a
    // release `hold` seconds later.
    void ReplayStroke(const std::vector<engine::Vec2>& world, double t0, double seconds = 1.0, int moves = 40,
                      double hold = 0.3);
    // Runs frames until `pred` holds or `seconds` pass; true when it held.
    template <class P>
    bool RunUntil(P pred, double seconds) {
        double end = engine::Time::unscaledTime() + seconds;
        while (engine::Time::unscaledTime() < end) {
            if (pred()) return true;
            RunFrames(1);
        }
        return pred();
    }

    // An ad facade kept across scenes with the test backend, as the platform switch attaches it (call before
    // loading the game scene). Its placeholder ads are `adView`: Close() them, PressReward() to earn.
    AdsManager* AttachTestAds();
    SDPackage::TestAdPlaceholders adView;

    static engine::Vec2 WorldToScreen(engine::Vec2 world);
    std::filesystem::path RecordFile() const;
    int PlayCount(const std::string& clip) const;

    GameManager& gm();
    Line& line();
    CarController& car();
    int endShows() const;
    int failShows() const;

    std::filesystem::path data_;
    int replays_ = 0;
    bool platformInstalled_ = false;
};

}  // namespace gametest

#pragma once
// One attempt of a level played headless the way a player plays it: the real game scene on a fresh engine,
// the stroke given as touches on a 1080x1920 screen (a JSON Lines replay through the input system and
// `Line`), the game's own countdown and panels deciding the outcome. Shared by the level solver and the
// tests. Main thread only; one attempt at a time per process.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class Object;
}

namespace levelplay {

// Where a finger goes: world points, pressed at the first, dragged through the others, lifted at the last.
struct Stroke {
    std::vector<engine::Vec2> points;
};

enum class Verdict {
    Won,       // the win panel opened
    Lost,      // the fail panel opened (crash, bystander, countdown)
    Fell,      // the player's car dropped below every part of the map: it can only time out (early stop)
    Resting,   // nothing has moved for 2 s before a verdict: the countdown would run out (early stop)
    NotDrawn,  // the touches released no stroke, so the level never started
};

struct Outcome {
    Verdict verdict = Verdict::NotDrawn;
    double seconds = 0;   // game time from the release to the verdict
    int coins = 0;        // coins collected in the attempt
    float carX = 0;       // where the player's car ended
    float bestX = 0;      // the farthest right the player's car got
    int flagsPassed = 0;  // the map's flags finished at the end
    int flagCount = 0;
};

struct Attempt {
    int map = 0;
    int car = 0;
    int gas = 0;
    // Stop when the car has fallen out of the map, or when every body has come to rest, instead of waiting
    // for the countdown: either way the attempt can only be lost.
    bool stopEarly = false;
};

const char* VerdictName(Verdict v);

// Screen pixels of a world point for the replay screen (1080x1920, the game camera's view).
engine::Vec2 WorldToScreen(engine::Vec2 world);

// The replay text of a stroke: the press at `startSeconds`, moves every 1/40 s at a steady finger speed,
// and the lift 0.3 s after the last move, so the pen has caught up with the finger.
std::string StrokeReplay(const Stroke& stroke, double startSeconds = 0.5);

// "Nothing drawn": the smallest stroke that starts a level, a dot at the left edge of the sky, clear of the
// HUD. It falls behind the car, where maps keep the column above the ground empty.
Stroke NothingStroke();

// A fixed set of strokes spread over the play area, the same for every map (`count` from `seed`): how many
// of them win a map says how forgiving it is.
std::vector<Stroke> RandomStrokes(int count, uint32_t seed = 20240611);

// The shapes of ShapedStrokes, in the order they take turns.
enum class StrokeShape { Line, Bend, Arc, Zigzag };
constexpr int kStrokeShapes = 4;
const char* StrokeShapeName(StrokeShape shape);

// `count` strokes of the four shapes in turn (stroke i has shape i % 4), of any length, most of them across
// the road near it, the rest anywhere over the drawable sky at any angle: a player's tries, the same for
// every map. The share of them that wins a map is
// its forgiveness.
std::vector<Stroke> ShapedStrokes(int count, uint32_t seed = 20270101);

class LevelPlay {
public:
    // `assetsDir`: the resource store; `workDir`: a folder for the attempt's data and replay files.
    LevelPlay(std::string assetsDir, std::string workDir);
    ~LevelPlay();

    // Plays `attempt` with the touches in `replayFile`.
    Outcome PlayReplay(const Attempt& attempt, const std::string& replayFile);
    // Writes the stroke as a replay into the work folder and plays it.
    Outcome PlayStroke(const Attempt& attempt, const Stroke& stroke);
    // Writes the replay text into the work folder and plays it.
    Outcome PlayReplayText(const Attempt& attempt, const std::string& replay);
    // Number of map templates in the store (0..n-1 all exist).
    int MapCount() const;
    // Draws the game scene of the attempt with the offscreen renderer and writes it as a PNG: at the end of
    // the replay's stroke, the frame before the finger lifts, or, without a replay, as the level opens.
    bool Picture(const Attempt& attempt, const std::string& replayFile, const std::string& png);
    // Builds the attempt's level as the game does and hands its map object to `look` before anything moves.
    bool Inspect(const Attempt& attempt, const std::function<void(engine::Object& map)>& look);

private:
    void FreshEngine(const Attempt& attempt);
    void OpenGameScene();

    std::string assets_, work_;
    int strokes_ = 0;
};

}  // namespace levelplay

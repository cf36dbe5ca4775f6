#pragma once
// What a kept map must survive, played through LevelPlay: its stroke replayed at every start phase a player's
// touch stream can have against the frames (the executable steps 1/90 s, touches come every 1/40 s), the
// stroke's points moved a little, and no small dash dropped anywhere in the sky winning it.
#include <cstdint>
#include <string>
#include <vector>

#include "LevelPlay.h"

namespace levelplay {

// Start delays of a touch stream, in seconds: across one frame, and a touch interval and more later.
const std::vector<double>& StartPhases();

// A copy of a replay's text with every touch `shift` seconds later (scene markers kept).
std::string ShiftedReplay(const std::string& text, double shift);

struct PhaseResult {
    int won = 0;
    std::vector<double> lost;  // the phases that did not win
};
// Plays the replay text at each start phase.
PhaseResult PlayAtPhases(LevelPlay& play, const Attempt& attempt, const std::string& replay);

// Jitter tries a kept stroke gets, and how many of them it must win.
constexpr int kJitterTries = 16;
constexpr int kJitterWinsNeeded = 12;

// The text of a file ("" when it cannot be read).
std::string ReadText(const std::string& path);

// How many of `tries` copies of the stroke, each point moved up to `amount` units and the whole stream
// started at a random phase, win.
int JitterWins(LevelPlay& play, const Attempt& attempt, const Stroke& stroke, int tries, uint64_t seed,
               float amount = 0.05f);

// Short level dashes (0.5 units) on a grid over the drawable sky of a 9:16 screen, clear of the HUD rows.
std::vector<Stroke> DashGrid();

// The dashes that win the map (nothing else drawn).
std::vector<Stroke> WinningDashes(LevelPlay& play, int map);

// The stroke a replay of StrokeReplay draws: its press, its lift and every point where it turns.
Stroke ReplayStroke(const std::string& text);

}  // namespace levelplay

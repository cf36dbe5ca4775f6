#pragma once
// Searches for a stroke that wins a map, by playing candidates through LevelPlay. Candidates come first from
// the map's shape (bridges between ledge corners, ramps up to corners, slides down from them, shields in
// front of cannons, weights over plates, lines along a sloping plate), then from random strokes, then from
// small changes to the candidates that got the car furthest. A winner must also win at every start phase of
// its touch stream and survive small jitters of its points and, where it can be had within the budget, win
// with every car.
#include <cstdint>
#include <string>
#include <vector>

#include "LevelPlay.h"

namespace levelplay {

struct MapFeatures {
    std::vector<engine::Vec2> risingCorners;   // top-left corners of solid tops: something to climb or reach
    std::vector<engine::Vec2> fallingCorners;  // top-right corners: a drop or a gap follows
    struct Top {
        float x0, x1, y;
    };
    std::vector<Top> tops;  // flat solid tops
    std::vector<engine::Vec2> plates;
    std::vector<engine::Vec2> plateUps;  // each plate's up: tilted on a slope
    struct Gun {
        engine::Vec2 pivot, up;
    };
    std::vector<Gun> cannons;
    engine::Vec2 car;
    float low = -2, high = 2;  // height range of the map's parts in view
};

struct SolveOptions {
    int map = 0;
    uint64_t seed = 1;
    int budget = 600;   // attempts at most
    int carCount = 16;  // cars the winner should also win with
    bool verbose = false;
};

struct Solution {
    bool found = false;
    Stroke stroke;
    std::string family;
    int attempts = 0;
    int phasesWon = 0, phasesTried = 0;  // start phases of the touch stream won
    int jitterWins = 0, jitterTried = 0;
    bool robust = false;  // won at every phase and in most jitter tries
    int carsWon = 0, carsTried = 0;
    double seconds = 0;  // the winning attempt's time from release to the win panel
};

class LevelSolver {
public:
    explicit LevelSolver(LevelPlay& play) : play_(play) {}

    MapFeatures Features(int map);
    Solution Solve(const SolveOptions& options);

private:
    struct Tried {
        Stroke stroke;
        std::string family;
        double score;
    };
    double Score(const Outcome& o) const;
    std::vector<Tried> Candidates(const MapFeatures& f) const;
    int CarsWon(int map, const Stroke& s, int cars);

    LevelPlay& play_;
};

}  // namespace levelplay

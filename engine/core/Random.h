#pragma once
// The one generator behind the draws that change what the player gets (rewards, shop picks). A window
// session seeds it from the system; a headless run seeds it once from its options so a replay repeats.
// Main thread only.
#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    // A fixed seed: the run's draws repeat (headless runs, --seed).
    static void Seed(uint32_t seed);
    static void SeedFromSystem();
    // The seed in use (the system's draw when seeded from it).
    static uint32_t seed();
    // Whether the seed was given rather than drawn from the system. Any thread (after start-up).
    static bool Fixed();
    static std::mt19937& Generator();
    // Uniform in [low, high], both included; `low` when high < low.
    static int Range(int low, int high);
};

}  // namespace engine

/*
 * Holds the process's one Mersenne Twister together with its seed and a flag for whether that seed
 * was given. Both seeding methods restart the sequence.
 */
#include "engine/core/Random.h"

#include <atomic>

namespace engine {
namespace {

struct RandomState {
    std::atomic<uint32_t> seed{std::random_device{}()};
    std::atomic<bool> fixed{false};
    // Members are initialised in declaration order, so this must stay below seed, which it reads.
    std::mt19937 generator{seed.load()};
};

RandomState& State() {
    static RandomState state;
    return state;
}

}  // namespace

void Random::Seed(uint32_t seed) {
    State().seed = seed;
    State().fixed = true;
    State().generator.seed(seed);
}

void Random::SeedFromSystem() {
    uint32_t seed = std::random_device{}();
    State().seed = seed;
    State().fixed = false;
    State().generator.seed(seed);
}

uint32_t Random::seed() {
    return State().seed.load();
}

bool Random::Fixed() {
    return State().fixed.load();
}

std::mt19937& Random::Generator() {
    return State().generator;
}

int Random::Range(int low, int high) {
    // Equal bounds return without a draw, so the generator does not advance.
    if (high <= low) return low;
    return std::uniform_int_distribution<int>(low, high)(State().generator);
}

}  // namespace engine

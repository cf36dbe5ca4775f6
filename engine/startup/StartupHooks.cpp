/*
 * Keeps hooks in one process-wide list and runs those of a given moment once, until a reset; a
 * standard exception from one is logged and the rest still run.
 */
#include "engine/startup/StartupHooks.h"

#include <array>
#include <exception>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {
struct Hook {
    StartupMoment moment;
    std::string name;
    std::function<void()> fn;
};
struct HookState {
    std::vector<Hook> hooks;
    std::array<bool, 3> ran{};
};
HookState& S() {
    static HookState* s = new HookState();
    return *s;
}
}  // namespace

void StartupHooks::Add(StartupMoment moment, std::string name, std::function<void()> hook) {
    S().hooks.push_back({moment, std::move(name), std::move(hook)});
}

void StartupHooks::Run(StartupMoment moment) {
    auto& s = S();
    auto idx = static_cast<size_t>(moment);
    if (s.ran[idx]) return;
    s.ran[idx] = true;
    // A hook may call Add, which can reallocate the list, so the loop walks a copy. A hook added
    // meanwhile for this same moment does not run.
    auto hooks = s.hooks;
    for (auto& h : hooks) {
        if (h.moment != moment) continue;
        try {
            h.fn();
        } catch (const std::exception& e) {
            Log::Error("Exception in start-up hook " + h.name + ": " + e.what());
        }
    }
}

void StartupHooks::ResetForTests() {
    S().hooks.clear();
    S().ran = {};
}

}  // namespace engine

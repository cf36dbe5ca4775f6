#pragma once
// Start-up hooks: run once per process at subsystem registration, before the first scene loads, and after it.
#include <functional>
#include <string>

namespace engine {

enum class StartupMoment { SubsystemRegistration, BeforeSceneLoad, AfterSceneLoad };

class StartupHooks {
public:
    static void Add(StartupMoment moment, std::string name, std::function<void()> hook);
    // Runs the hooks of `moment` in the order added, once per process (later calls do nothing).
    static void Run(StartupMoment moment);
    static void ResetForTests();  // forgets both the hooks and which moments ran
};

}  // namespace engine

#pragma once
// The frame loop. Each frame, in order:
//   input -> main-thread queue -> pending starts -> fixed steps (FixedUpdate, physics, contacts) -> Update
//   -> routines, delayed calls and task resumptions due -> tweens -> LateUpdate -> render
//   -> end-of-frame waits -> deferred destroys -> scene loads
// Components may rely on this order and on nothing else.
#include <functional>
#include <string>
#include <vector>

namespace engine {

// A part of the engine that takes part in the frame (physics, input, tweens, renderer...).
class System {
public:
    virtual ~System() = default;
    virtual void OnInput() {}
    virtual void OnFixedStep(float /*step*/) {}
    virtual void OnTweens() {}
    virtual void OnLateFrame() {}  // after LateUpdate, before render
    virtual void OnRender() {}
    virtual void OnEndOfFrame() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnShutdown() {}
};

struct EngineConfig {
    bool headless = false;
    float headlessFrameSeconds = 1.0f / 90.0f;
    float maxFrameSeconds = 0.1f;  // a long stall never runs more than this much game time at once
    int maxFixedStepsPerFrame = 8;
};

class Engine {
public:
    static void Init(const EngineConfig& config);
    static const EngineConfig& config();
    static bool headless();

    // Systems run in the order added. The engine does not own them.
    static void AddSystem(System* system);
    static void RemoveSystem(System* system);
    // Whether the system is in the frame (a test reset drops every system).
    static bool HasSystem(const System* system);

    // One frame of `unscaledSeconds`.
    static void Frame(float unscaledSeconds);
    // One frame: 1/90 s headless, else the wall-clock time since the last frame (paced to the target frame
    // rate).
    static void Step();
    // Runs frames until Quit() (or `maxGameSeconds` of unscaled time, if >= 0).
    static void Run(double maxGameSeconds = -1);
    static void Quit();
    static bool quitRequested();

    // Application pause/resume as the platform reports it (focus lost, minimised).
    static void SetPaused(bool paused);
    // Quit hooks, destroys everything and stops worker threads.
    static void Shutdown();
    // Tests: back to a fresh engine (no objects, time 0, no systems).
    static void ResetForTests();
    // Runs `hook` at the end of every ResetForTests, so a module with process-wide state (such as the tweens)
    // starts fresh with the engine. Hooks are kept across resets.
    static void AddResetHook(std::function<void()> hook);
};

}  // namespace engine

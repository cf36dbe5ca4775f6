#include "engine/Engine.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Time.h"
#include "engine/net/HttpClient.h"
#include "engine/object/World.h"
#include "engine/resources/Resources.h"
#include "engine/routine/Scheduler.h"
#include "engine/routine/Task.h"
#include "engine/scene/SceneManager.h"
#include "engine/settings/Settings.h"
#include "engine/startup/StartupHooks.h"

namespace engine {
namespace {
struct EngineState {
    EngineConfig config;
    std::vector<System*> systems;
    bool quit = false;
    bool paused = false;
    double fixedAccumulator = 0;
    std::chrono::steady_clock::time_point last = std::chrono::steady_clock::now();
    bool initialised = false;
};
EngineState& S() {
    static EngineState* s = new EngineState();
    return *s;
}
std::vector<std::function<void()>>& ResetHooks() {
    static auto* hooks = new std::vector<std::function<void()>>();
    return *hooks;
}
template <class F>
void EachSystem(F&& f) {
    auto systems = S().systems;
    for (System* s : systems)
        f(*s);
}
}  // namespace

void Engine::Init(const EngineConfig& config) {
    auto& s = S();
    s.config = config;
    s.quit = false;
    s.fixedAccumulator = 0;
    s.last = std::chrono::steady_clock::now();
    s.initialised = true;
    MainThread::BindToCurrentThread();
    // A headless run is a replayable experiment: other threads' results reach it on game time.
    MainThread::SetFixedDelivery(config.headless);
    StartupHooks::Run(StartupMoment::SubsystemRegistration);
}

const EngineConfig& Engine::config() {
    return S().config;
}
bool Engine::headless() {
    return S().config.headless;
}

void Engine::AddSystem(System* system) {
    auto& v = S().systems;
    if (std::find(v.begin(), v.end(), system) == v.end()) v.push_back(system);
}

void Engine::RemoveSystem(System* system) {
    auto& v = S().systems;
    v.erase(std::remove(v.begin(), v.end(), system), v.end());
}

bool Engine::HasSystem(const System* system) {
    auto& v = S().systems;
    return std::find(v.begin(), v.end(), system) != v.end();
}

void Engine::Frame(float unscaledSeconds) {
    auto& s = S();
    auto& world = World::Get();
    Time::BeginFrame(std::min(unscaledSeconds, s.config.maxFrameSeconds));

    EachSystem([](System& sys) { sys.OnInput(); });
    MainThread::Drain();
    SceneManager::Update();
    world.RunPendingStarts();

    s.fixedAccumulator += Time::deltaTime();
    float step = Time::fixedDeltaTime();
    int steps = 0;
    while (s.fixedAccumulator >= step && steps < s.config.maxFixedStepsPerFrame) {
        world.RunFixedUpdate();
        EachSystem([step](System& sys) { sys.OnFixedStep(step); });
        s.fixedAccumulator -= step;
        ++steps;
    }
    if (steps == s.config.maxFixedStepsPerFrame)
        s.fixedAccumulator = std::min<double>(s.fixedAccumulator, step);

    world.RunUpdate();
    Scheduler::RunDue();
    EachSystem([](System& sys) { sys.OnTweens(); });
    world.RunLateUpdate();
    EachSystem([](System& sys) { sys.OnLateFrame(); });
    EachSystem([](System& sys) { sys.OnRender(); });
    Scheduler::RunEndOfFrame();
    EachSystem([](System& sys) { sys.OnEndOfFrame(); });
    world.RunDeferredDestroys();
    SceneManager::ProcessPending();
}

void Engine::Step() {
    auto& s = S();
    if (s.config.headless) {
        Frame(s.config.headlessFrameSeconds);
        return;
    }
    int fps = Time::targetFrameRate();
    if (fps > 0) {
        auto frame = std::chrono::duration<double>(1.0 / fps);
        auto next = s.last + std::chrono::duration_cast<std::chrono::steady_clock::duration>(frame);
        auto now = std::chrono::steady_clock::now();
        if (next > now) std::this_thread::sleep_for(next - now);
    }
    auto now = std::chrono::steady_clock::now();
    float dt = std::chrono::duration<float>(now - s.last).count();
    s.last = now;
    Frame(dt);
}

void Engine::Run(double maxGameSeconds) {
    auto& s = S();
    s.last = std::chrono::steady_clock::now();
    while (!s.quit) {
        if (maxGameSeconds >= 0 && Time::unscaledTime() >= maxGameSeconds) break;
        Step();
    }
}

void Engine::Quit() {
    S().quit = true;
}
bool Engine::quitRequested() {
    return S().quit;
}

void Engine::SetPaused(bool paused) {
    auto& s = S();
    if (s.paused == paused) return;
    s.paused = paused;
    World::Get().BroadcastPause(paused);
    EachSystem([paused](System& sys) { sys.OnApplicationPause(paused); });
}

void Engine::Shutdown() {
    auto& s = S();
    if (!s.initialised) return;
    World::Get().BroadcastQuit();
    Settings::SaveIfDirty();
    World::Get().Clear();
    Scheduler::Reset();
    EachSystem([](System& sys) { sys.OnShutdown(); });
    // Transfers still in flight are abandoned, also those a worker waits on, so the join below is short.
    http::HttpClient::Shutdown();
    ShutdownWorkerPool();
    MainThread::Clear();
    s.initialised = false;
}

void Engine::ResetForTests() {
    World::Get().Clear();
    Scheduler::Reset();
    MainThread::Drain();
    MainThread::Clear();
    MainThread::SetFixedDelivery(false);
    Time::Reset();
    SceneManager::ResetForTests();
    StartupHooks::ResetForTests();
    Resources::ClearCache();
    auto& s = S();
    s.systems.clear();
    s.quit = false;
    s.paused = false;
    s.fixedAccumulator = 0;
    s.config = EngineConfig{};
    s.config.headless = true;
    MainThread::BindToCurrentThread();
    s.initialised = true;
    auto hooks = ResetHooks();
    for (auto& hook : hooks)
        hook();
}

void Engine::AddResetHook(std::function<void()> hook) {
    if (hook) ResetHooks().push_back(std::move(hook));
}

}  // namespace engine

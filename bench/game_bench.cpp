// A whole 25 s attempt on each shipped map, simulated headless through the real engine loop, against the same
// world stepped by Box2D alone; and the cost of building each level.
#include <benchmark/benchmark.h>

#include <ctime>
#include <filesystem>
#include <fstream>

#include "engine/Engine.h"
#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/object/Object.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/RenderComponents.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/serialize/Registry.h"
#include "engine/ui/Ui.h"
#include "game/Game/GameManager.h"
#include "game/Game/Line.h"
#include "game/GameComponents.h"
#include "game/Panel/LoadingPanel.h"
#include "game/ProjectBase/Event/EventCenter.h"
#include "game/UserData.h"
#include "sdk/SdkComponents.h"

namespace {

// This thread's CPU time: the machine may be shared, and only the simulation's own work is compared.
double CpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}
constexpr double kAttempt = 25.0;
constexpr float kFrame = 1.0f / 90.0f;

std::filesystem::path DataDir() {
    static auto dir = std::filesystem::temp_directory_path() / "penroad-game-bench";
    return dir;
}

// The first 20 maps (the lessons and the early archetypes): enough to compare, where all 200 would take long.
constexpr int kBenchMaps = 20;

int MapCount() {
    int n = 0;
    while (n < kBenchMaps && engine::Resources::TemplateExists("models/maps/" + std::to_string(n)))
        ++n;
    return n;
}

// A fresh engine with the game scene on `map` and the sky stroke released: the attempt's clock runs.
bool StartAttempt(int map) {
    static bool registered = false;
    engine::Engine::ResetForTests();
    engine::Log::SetStderr(false);
    engine::Input::ResetForTests();
    EventCenter::GetInstance()->Clear();
    if (!registered) {
        engine::RegisterPhysicsComponents(engine::Registry::Get());
        engine::RegisterRenderComponents(engine::Registry::Get());
        engine::RegisterUiComponents(engine::Registry::Get());
        RegisterGameComponents(engine::Registry::Get());
        // The panels' rewarded buttons carry the ad layer's self-check.
        if (engine::Registry::Get().Find("RewardedAdsButtonSelfCheck") == nullptr)
            SDPackage::RegisterComponents(engine::Registry::Get());
        registered = true;
    }
    engine::Physics2D::Install();
    SetupGameLayers();
    engine::Input::Install();
    engine::Input::SetScreenSize(1080, 1920);
    engine::AppConfig cfg;
    cfg.dataDir = DataDir().string();
    engine::Application::Configure(cfg);
    std::filesystem::remove(DataDir() / "UserData.json");
    UserData::ResetForTests();
    UserData::Instance().data.currentLevel = map + 1;
    engine::SceneManager::SetBuildList({"scenes/Loading", "scenes/GameScene"});
    // A long session has decoded every picture once: build each template once so the attempt pays no first
    // decode (the engine reset above emptied the store's cache).
    for (int m = 0; m < MapCount(); ++m)
        engine::DestroyImmediate(engine::Resources::Instantiate("models/maps/" + std::to_string(m)));
    engine::Input::LoadReplay(std::string(PENROAD_BENCH_FIXTURES) + "/sky_stroke.jsonl");
    engine::SceneManager::LoadScene(1);
    for (int i = 0; i < 90 * 5; ++i) {
        engine::Engine::Frame(kFrame);
        // The attempt, not the intro bar, is measured: the player draws at once.
        if (auto* intro = engine::FindObjectOfType<LoadingPanel>(); intro != nullptr && !intro->finished())
            intro->Finish();
        auto* gm = GameManager::GetInstance();
        if (gm != nullptr && gm->iscountdown) return true;
    }
    return false;
}

// Sums Box2D's own timing of every step the engine makes (it runs right after the physics system).
class StepClock final : public engine::System {
public:
    void OnFixedStep(float) override {
        seconds += engine::PhysicsSystem::Get().world().GetProfile().step * 1e-3;
    }
    double seconds = 0;
};

void BM_Attempt(benchmark::State& state) {
    int map = static_cast<int>(state.range(0));
    double game = 0, box2d = 0, inside = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!StartAttempt(map)) {
            state.SkipWithError("the stroke was not released");
            break;
        }
        StepClock clock;
        engine::Engine::AddSystem(&clock);
        state.ResumeTiming();
        double t0 = CpuSeconds();
        double end = engine::Time::timeAsDouble() + kAttempt;
        while (engine::Time::timeAsDouble() < end)
            engine::Engine::Frame(kFrame);
        game += CpuSeconds() - t0;
        engine::Engine::RemoveSystem(&clock);
        inside += clock.seconds;

        // The same world from the same moment, stepped by Box2D alone at the engine's fixed step (no game
        // logic: bodies the game would move, free or destroy stay as they are).
        state.PauseTiming();
        StartAttempt(map);
        b2World& world = engine::PhysicsSystem::Get().world();
        int steps = static_cast<int>(kAttempt / engine::Time::fixedDeltaTime() + 0.5);
        double t1 = CpuSeconds();
        for (int i = 0; i < steps; ++i)
            world.Step(engine::Time::fixedDeltaTime(), 8, 3);
        box2d += CpuSeconds() - t1;
        state.ResumeTiming();
    }
    double n = static_cast<double>(state.iterations());
    state.counters["x_realtime"] = kAttempt * n / game;
    state.counters["sim_fps"] = kAttempt * 90 * n / game;
    // The frame's whole cost over the Box2D steps inside it: what the engine and the game add to physics.
    state.counters["game_over_box2d"] = game / inside;
    state.counters["box2d_alone_x_realtime"] = kAttempt * n / box2d;
    engine::Engine::ResetForTests();
}

void BM_LoadLevl(benchmark::State& state) {
    int map = static_cast<int>(state.range(0));
    if (!StartAttempt(map)) {
        state.SkipWithError("the game scene did not start");
        return;
    }
    auto* gm = GameManager::GetInstance();
    for (auto _ : state) {
        gm->LoadLevl();
        state.PauseTiming();
        engine::Engine::Frame(kFrame);  // the old level is freed at the end of the frame
        state.ResumeTiming();
    }
    engine::Engine::ResetForTests();
}

void Maps(benchmark::internal::Benchmark* b) {
    engine::Resources::SetRoot(PENROAD_ASSETS_DIR);
    for (int m = 0; m < MapCount(); ++m)
        b->Arg(m);
}

BENCHMARK(BM_Attempt)->Apply(Maps)->Iterations(5)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadLevl)->Apply(Maps)->Unit(benchmark::kMicrosecond);

}  // namespace

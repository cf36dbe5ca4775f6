// The game as a player plays it, against Box2D alone. Each map is opened on a fresh engine (caches as on a
// first level load) and played with its committed winning stroke; at the release the world is copied for
// Box2D alone (bench/BareWorld.h), then both run the same number of fixed steps: the game through the whole
// engine frame, the copy through b2World::Step at the same step and iterations. Both sides are this thread's
// CPU time, measured in the same run. Also: the cost of building a level, and how the cost grows with more
// bodies, longer strokes and a long session.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "BareWorld.h"
#include "LevelPlay.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/object/Object.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/Game/GameManager.h"
#include "game/Game/Line.h"
#include "game/Panel/EndPanel.h"
#include "game/UserData.h"

namespace {

using levelplay::Attempt;
using levelplay::LevelPlay;

// This thread's CPU time: the machine is shared, and each side's own work is what is compared.
double CpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

constexpr float kFrame = 1.0f / 90.0f;
constexpr double kAttemptSeconds = 25.0;
constexpr int kVelocityIterations = 8, kPositionIterations = 3;

int AttemptSteps(double seconds) {
    return static_cast<int>(seconds / engine::Time::fixedDeltaTime() + 0.5);
}

std::filesystem::path WorkDir() {
    static auto dir = std::filesystem::temp_directory_path() / "penroad-game-bench";
    return dir;
}

// Kept to process exit: its destructor would reset singletons that static destruction has already freed.
LevelPlay& Play() {
    static auto* play = new LevelPlay(PENROAD_ASSETS_DIR, WorkDir().string());
    return *play;
}

int MapCount() {
    static int n = Play().MapCount();
    return n;
}

std::string Solution(int map) {
    return std::string(PENROAD_BENCH_FIXTURES) + "/solutions/" + std::to_string(map) + ".jsonl";
}

// The car and add-on of a first start.
Attempt FirstStart(int map) {
    Data d = UserData::Defaults();
    return Attempt{map, d.currentCar, d.currentGas, false};
}

// Opens `map` on a fresh engine as the level harness does and plays `replay` up to the frame that releases
// the stroke. Empty on success, else why not.
std::string PlayToRelease(int map, const std::string& replay) {
    engine::Log::SetStderr(false);
    if (!Play().Inspect(FirstStart(map), [](engine::Object&) {}))
        return "the game scene did not build the map";
    auto* line = engine::FindObjectOfType<Line>();
    if (line == nullptr) return "no Line in the game scene";
    if (!engine::Input::LoadReplay(replay)) return "the replay could not be read";
    for (int i = 0; i < 90 * 30 && line->canDrawLine; ++i)
        engine::Engine::Frame(kFrame);
    return line->canDrawLine ? "the stroke was not released" : "";
}

// Counts the engine's fixed steps, so the bare world steps exactly as often.
class StepCounter final : public engine::System {
public:
    void OnFixedStep(float) override { ++steps; }
    int steps = 0;
};

// Runs engine frames until `steps` more fixed steps have run; returns the CPU seconds they took.
double RunGame(StepCounter& counter, int steps) {
    int until = counter.steps + steps;
    double t0 = CpuSeconds();
    for (int guard = 0; counter.steps < until && guard < steps * 8; ++guard)
        engine::Engine::Frame(kFrame);
    return CpuSeconds() - t0;
}

double RunBare(b2World& world, int steps) {
    float dt = engine::Time::fixedDeltaTime();
    double t0 = CpuSeconds();
    for (int i = 0; i < steps; ++i)
        world.Step(dt, kVelocityIterations, kPositionIterations);
    return CpuSeconds() - t0;
}

// One attempt from the release: the game's frames and the bare copy's steps over `seconds` of game time.
struct Run {
    double game = 0, bare = 0;
    int steps = 0;
    benchsupport::BareWorld copy;
};

bool RunAttempt(benchmark::State& state, double seconds, Run& run,
                const std::function<void()>& beforeCopy = {}) {
    if (beforeCopy) beforeCopy();
    run.copy = benchsupport::CopyWorld(engine::PhysicsSystem::Get());
    if (!run.copy.error.empty()) {
        state.SkipWithError(("the world could not be copied: " + run.copy.error).c_str());
        return false;
    }
    StepCounter counter;
    engine::Engine::AddSystem(&counter);
    run.game = RunGame(counter, AttemptSteps(seconds));
    engine::Engine::RemoveSystem(&counter);
    run.steps = counter.steps;
    run.bare = RunBare(*run.copy.world, run.steps);
    return true;
}

void Report(benchmark::State& state, double game, double bare, int steps, double seconds) {
    state.counters["game_ms"] = game * 1e3;
    state.counters["bare_ms"] = bare * 1e3;
    state.counters["ratio"] = bare > 0 ? game / bare : 0;
    state.counters["x_realtime"] = game > 0 ? seconds / game : 0;
    state.counters["steps"] = steps;
}

// A whole 25 s attempt on each map with its winning stroke.
void BM_Attempt(benchmark::State& state) {
    int map = static_cast<int>(state.range(0));
    double game = 0, bare = 0;
    int steps = 0, won = 0;
    for (auto _ : state) {
        if (auto why = PlayToRelease(map, Solution(map)); !why.empty()) {
            state.SkipWithError(why.c_str());
            break;
        }
        Run run;
        if (!RunAttempt(state, kAttemptSeconds, run)) break;
        game += run.game;
        bare += run.bare;
        steps += run.steps;
        auto* end = EndPanel::GetInstance();
        won += end != nullptr && end->showCount > 0 ? 1 : 0;
        state.counters["bodies"] = run.copy.bodies;
        state.counters["joints"] = run.copy.joints;
        state.SetIterationTime(run.game);
    }
    double n = static_cast<double>(std::max<int64_t>(1, state.iterations()));
    Report(state, game / n, bare / n, static_cast<int>(steps / n), kAttemptSeconds);
    state.counters["won"] = won / n;
    engine::Engine::ResetForTests();
}

// Building a level the first time in a session (the scene opened on another map, so shared pictures and
// templates are loaded but this map's are not), and again on a restart.
void BM_LoadLevl(benchmark::State& state) {
    int map = static_cast<int>(state.range(0));
    double again = 0;
    for (auto _ : state) {
        engine::Log::SetStderr(false);
        if (!Play().Inspect(FirstStart((map + 1) % MapCount()), [](engine::Object&) {})) {
            state.SkipWithError("the game scene did not start");
            break;
        }
        auto* gm = GameManager::GetInstance();
        UserData::Instance().data.currentLevel = map + 1;
        double t0 = CpuSeconds();
        gm->LoadLevl();
        double first = CpuSeconds() - t0;
        engine::Engine::Frame(kFrame);  // the old level is freed at the end of the frame
        if (!gm->levelInfo) {
            state.SkipWithError("the level was not built");
            break;
        }
        t0 = CpuSeconds();
        gm->LoadLevl();
        again += CpuSeconds() - t0;
        state.SetIterationTime(first);
    }
    state.counters["again_us"] = again * 1e6 / static_cast<double>(std::max<int64_t>(1, state.iterations()));
    engine::Engine::ResetForTests();
}

// Map 0's winning attempt with extra loose boxes dropped from above the road at the release.
void BM_GrowthBoxes(benchmark::State& state) {
    int boxes = static_cast<int>(state.range(0));
    for (auto _ : state) {
        if (auto why = PlayToRelease(0, Solution(0)); !why.empty()) {
            state.SkipWithError(why.c_str());
            break;
        }
        Run run;
        bool ok = RunAttempt(state, kAttemptSeconds, run, [boxes] {
            for (int i = 0; i < boxes; ++i) {
                engine::Object* o = engine::Object::Create("Box" + std::to_string(i));
                o->transform().SetPosition(
                    {-2.5f + 0.25f * static_cast<float>(i % 20), 1.0f + 0.25f * static_cast<float>(i / 20)});
                o->AddComponent<engine::Rigidbody2D>();
                o->AddComponent<engine::BoxCollider2D>()->SetSize({0.2f, 0.2f});
            }
            engine::Engine::Frame(kFrame);  // their starts and bodies
        });
        if (!ok) break;
        Report(state, run.game, run.bare, run.steps, kAttemptSeconds);
        state.counters["bodies"] = run.copy.bodies;
        state.SetIterationTime(run.game);
    }
    engine::Engine::ResetForTests();
}

// Map 0 with a straight stroke of `range(0)` tenths of a world unit drawn in the sky: more segments to
// build, draw and simulate.
void BM_GrowthStroke(benchmark::State& state) {
    float length = static_cast<float>(state.range(0)) / 10.0f;
    auto replay = WorkDir() / ("stroke-" + std::to_string(state.range(0)) + ".jsonl");
    {
        std::ofstream out(replay, std::ios::trunc);
        out << levelplay::StrokeReplay({{{-length / 2, 2.0f}, {length / 2, 2.0f}}});
    }
    for (auto _ : state) {
        if (auto why = PlayToRelease(0, replay.string()); !why.empty()) {
            state.SkipWithError(why.c_str());
            break;
        }
        Run run;
        if (!RunAttempt(state, kAttemptSeconds, run)) break;
        Report(state, run.game, run.bare, run.steps, kAttemptSeconds);
        state.counters["fixtures"] = run.copy.fixtures;
        state.SetIterationTime(run.game);
    }
    engine::Engine::ResetForTests();
}

// A 500 s session on map 0 after its winning stroke, in 25 s windows: the first and the last window's cost,
// for the game and for the bare copy.
void BM_GrowthSession(benchmark::State& state) {
    constexpr double kSession = 500.0;
    constexpr int kWindows = static_cast<int>(kSession / kAttemptSeconds);
    for (auto _ : state) {
        if (auto why = PlayToRelease(0, Solution(0)); !why.empty()) {
            state.SkipWithError(why.c_str());
            break;
        }
        auto copy = benchsupport::CopyWorld(engine::PhysicsSystem::Get());
        if (!copy.error.empty()) {
            state.SkipWithError(("the world could not be copied: " + copy.error).c_str());
            break;
        }
        StepCounter counter;
        engine::Engine::AddSystem(&counter);
        std::vector<double> game, bare;
        for (int w = 0; w < kWindows; ++w) {
            int before = counter.steps;
            game.push_back(RunGame(counter, AttemptSteps(kAttemptSeconds)));
            bare.push_back(RunBare(*copy.world, counter.steps - before));
        }
        engine::Engine::RemoveSystem(&counter);
        double gameAll = 0, bareAll = 0;
        for (int w = 0; w < kWindows; ++w) {
            gameAll += game[static_cast<size_t>(w)];
            bareAll += bare[static_cast<size_t>(w)];
        }
        Report(state, gameAll, bareAll, counter.steps, kSession);
        state.counters["first25_ms"] = game.front() * 1e3;
        state.counters["last25_ms"] = game.back() * 1e3;
        state.counters["growth"] = game.front() > 0 ? game.back() / game.front() : 0;
        state.counters["bare_first25_ms"] = bare.front() * 1e3;
        state.counters["bare_last25_ms"] = bare.back() * 1e3;
        state.SetIterationTime(gameAll);
    }
    engine::Engine::ResetForTests();
}

void Maps(benchmark::internal::Benchmark* b) {
    for (int m = 0; m < MapCount(); ++m)
        b->Arg(m);
}

BENCHMARK(BM_Attempt)->Apply(Maps)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadLevl)->Apply(Maps)->Iterations(3)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GrowthBoxes)
    ->Arg(0)
    ->Arg(25)
    ->Arg(100)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GrowthStroke)
    ->Arg(10)
    ->Arg(30)
    ->Arg(55)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GrowthSession)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

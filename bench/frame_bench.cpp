// The engine's own cost per object: one frame with N objects carrying one updating component each.
#include <benchmark/benchmark.h>

#include "engine/Engine.h"
#include "engine/object/Object.h"

namespace {

class Spinner : public engine::Component {
protected:
    void Update() override {
        angle_ += 1.0f;
        transform().SetLocalEulerAngles({0, 0, angle_});
    }

private:
    float angle_ = 0;
};

void BM_FrameWithUpdatingObjects(benchmark::State& state) {
    engine::Engine::ResetForTests();
    for (int i = 0; i < state.range(0); ++i) engine::Object::Create("o")->AddComponent<Spinner>();
    engine::Engine::Frame(1.0f / 90.0f);  // starts
    for (auto _ : state) engine::Engine::Frame(1.0f / 90.0f);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    engine::Engine::ResetForTests();
}
BENCHMARK(BM_FrameWithUpdatingObjects)->Arg(1000)->Arg(10000);

}  // namespace

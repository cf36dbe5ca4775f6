// The physics step of a 60-body scene through the engine (transform sync, moves, write-back, contact hooks)
// against Box2D alone stepping a copy of the same world. The "overhead" run reports the ratio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/object/Object.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsSystem.h"

using namespace engine;

namespace {

// Includes the paddle: BuildScene makes it and kBodies - 1 = 59 loose bodies. The four walls and
// the zone have no Rigidbody2D and are not counted.
constexpr int kBodies = 60;
constexpr float kStep = 0.02f;

// Receives the begin callbacks for triggers and collisions, so handing contacts to components is
// part of the engine's timed step. The Box2D copy has no listener and does not pay for this.
class Counter : public Component {
public:
    int hits = 0;

protected:
    void OnTriggerEnter2D(Collider2D&) override { ++hits; }
    void OnCollisionEnter2D(Collision2D&) override { ++hits; }
};

// Adds a collider without a Rigidbody2D. The zone is made the same way and turned into a trigger
// afterwards.
Object* Wall(const char* name, Vec2 at, Vec2 size) {
    Object* o = Object::Create(name);
    o->transform().SetPosition(at);
    o->AddComponent<BoxCollider2D>()->SetSize(size);
    return o;
}

// A closed box with a kinematic paddle stirring 60 bodies (boxes, balls and strokes), a trigger in the
// middle.
void BuildScene() {
    // Google Benchmark may call a benchmark function several times while it settles the iteration
    // count, so each call resets the engine instead of piling a second scene on the first.
    Engine::ResetForTests();
    RegisterPhysicsComponents(Registry::Get());
    Wall("Floor", {0, -6}, {20, 1});
    Wall("Roof", {0, 6}, {20, 1});
    // The side walls span y from -6.5 to 6.5, up to the outer faces of floor and roof, so the
    // corners overlap and leave no gap for a body to escape.
    Wall("Left", {-10, 0}, {1, 13});
    Wall("Right", {10, 0}, {1, 13});
    Object* zone = Wall("Zone", {0, 0}, {3, 3});
    zone->GetComponent<BoxCollider2D>()->SetIsTrigger(true);
    zone->AddComponent<Counter>();
    Object* paddle = Object::Create("Paddle");
    paddle->transform().SetPosition({0, -3});
    auto* prb = paddle->AddComponent<Rigidbody2D>();
    prb->SetBodyType(RigidbodyType2D::Kinematic);
    paddle->AddComponent<BoxCollider2D>()->SetSize({6, 0.3f});
    // Contacts and gravity do not change a kinematic body's velocity, so the paddle keeps stirring
    // at this rate for the whole run.
    prb->SetAngularVelocity(90);
    for (int i = 0; i < kBodies - 1; ++i) {
        Object* o = Object::Create("Body" + std::to_string(i));
        // Fills rows of 20, 0.8 apart, with 1.2 between rows: i = 0 sits at (-8, -1), i = 19 at
        // (7.2, -1) and the last, i = 58, at (6.4, 1.4).
        o->transform().SetPosition(
            {-8.0f + 0.8f * static_cast<float>(i % 20), -1.0f + 1.2f * static_cast<float>(i / 20)});
        o->AddComponent<Rigidbody2D>();
        // Of the 59 bodies, 5 become strokes (i = 9, 19, ... 49), the 30 even ones balls and the
        // remaining 24 boxes.
        if (i % 10 == 9) {
            auto* e = o->AddComponent<EdgeCollider2D>();
            e->SetEdgeRadius(0.05f);
            e->SetPoints({{-0.3f, 0}, {-0.1f, 0.1f}, {0.1f, 0}, {0.3f, 0.1f}});
        } else if (i % 2 == 0) {
            o->AddComponent<CircleCollider2D>()->SetRadius(0.3f);
        } else {
            o->AddComponent<BoxCollider2D>()->SetSize({0.5f, 0.5f});
        }
        o->AddComponent<Counter>();
    }
    PhysicsSystem::Get().world().SetAllowSleeping(false);  // a steady load
}

// Box2D alone: a copy of the engine's world without listeners, filters or transforms.
std::unique_ptr<b2World> CopyWorld(b2World& from) {
    auto to = std::make_unique<b2World>(from.GetGravity());
    to->SetAllowSleeping(false);
    // Carries over bodies and fixtures only; BuildScene creates no joints.
    for (b2Body* b = from.GetBodyList(); b != nullptr; b = b->GetNext()) {
        b2BodyDef def;
        def.type = b->GetType();
        def.position = b->GetPosition();
        def.angle = b->GetAngle();
        def.linearVelocity = b->GetLinearVelocity();
        def.angularVelocity = b->GetAngularVelocity();
        def.gravityScale = b->GetGravityScale();
        def.linearDamping = b->GetLinearDamping();
        def.angularDamping = b->GetAngularDamping();
        def.fixedRotation = b->IsFixedRotation();
        def.enabled = b->IsEnabled();
        b2Body* copy = to->CreateBody(&def);
        for (b2Fixture* f = b->GetFixtureList(); f != nullptr; f = f->GetNext()) {
            b2FixtureDef fd;
            // CreateFixture clones the shape, so the copy does not depend on the engine's fixture
            // afterwards.
            fd.shape = f->GetShape();
            fd.friction = f->GetFriction();
            fd.restitution = f->GetRestitution();
            fd.isSensor = f->IsSensor();
            // With zero density the fixtures add no mass of their own; the mass, centre and
            // inertia come from the source body below.
            fd.density = 0;
            copy->CreateFixture(&fd);
        }
        // Box2D ignores SetMassData on static and kinematic bodies, so only dynamic ones need it.
        if (b->GetType() == b2_dynamicBody) {
            b2MassData md;
            b->GetMassData(&md);
            copy->SetMassData(&md);
        }
    }
    return to;
}

// Simulates 100 * 0.02 = 2 seconds so that the first drop is not timed. It steps the physics
// system directly, without the rest of the engine frame.
void WarmUp() {
    for (int i = 0; i < 100; ++i)
        PhysicsSystem::Get().OnFixedStep(kStep);
}

void BM_PhysicsStep_Engine(benchmark::State& state) {
    BuildScene();
    WarmUp();
    auto& sys = PhysicsSystem::Get();
    for (auto _ : state)
        sys.OnFixedStep(kStep);
    state.counters["bodies"] = kBodies;
}
BENCHMARK(BM_PhysicsStep_Engine)->Unit(benchmark::kMicrosecond);

void BM_PhysicsStep_Box2D(benchmark::State& state) {
    BuildScene();
    WarmUp();
    // Copied after the warm-up to start from the same positions and velocities. Contacts are not
    // copied, so the first step has to find them again.
    auto world = CopyWorld(PhysicsSystem::Get().world());
    for (auto _ : state)
        world->Step(kStep, 8, 3);
    state.counters["bodies"] = kBodies;
}
BENCHMARK(BM_PhysicsStep_Box2D)->Unit(benchmark::kMicrosecond);

// Both side by side on the same starting world, timed step by step: engine time over Box2D time.
void BM_PhysicsStep_Overhead(benchmark::State& state) {
    BuildScene();
    WarmUp();
    auto& sys = PhysicsSystem::Get();
    auto world = CopyWorld(sys.world());
    using Clock = std::chrono::steady_clock;
    double engineSeconds = 0, box2dSeconds = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        sys.OnFixedStep(kStep);
        // Ends the engine's share and starts Box2D's, so the two shares add up exactly to the
        // iteration time.
        auto t1 = Clock::now();
        world->Step(kStep, 8, 3);
        auto t2 = Clock::now();
        engineSeconds += std::chrono::duration<double>(t1 - t0).count();
        box2dSeconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t2 - t0).count());
    }
    // Mean per step: 0.03 s over 1000 iterations gives 30 us.
    state.counters["engine_us"] =
        benchmark::Counter(engineSeconds * 1e6 / static_cast<double>(state.iterations()));
    state.counters["box2d_us"] =
        benchmark::Counter(box2dSeconds * 1e6 / static_cast<double>(state.iterations()));
    // Divides the total times, so one noisy step weighs little.
    state.counters["ratio"] = box2dSeconds > 0 ? engineSeconds / box2dSeconds : 0;
}
BENCHMARK(BM_PhysicsStep_Overhead)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

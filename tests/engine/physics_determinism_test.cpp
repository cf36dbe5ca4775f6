#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/Gcc12StringWarnings.h"
#include "physics_helpers.h"

using namespace engine;
using physicstest::DynamicBall;
using physicstest::DynamicBox;
using physicstest::StaticBox;
using physicstest::Stroke;

namespace {

// A platform that rides up and down on physics moves, as the game's lifts do.
class Lift : public Component {
protected:
    void FixedUpdate() override {
        auto* rb = GetComponent<Rigidbody2D>();
        float y = rb->position().y;
        if (y > 1.5f) dir_ = -1;
        if (y < -0.5f) dir_ = 1;
        rb->MovePosition(rb->position() + Vec2{0, dir_ * 1.5f * Time::fixedDeltaTime()});
    }

private:
    float dir_ = 1;
};

// Hides whatever enters it, the first few times.
class Trap : public Component {
public:
    int caught = 0;

protected:
    void OnTriggerEnter2D(Collider2D& other) override {
        if (other.attachedRigidbody() == nullptr || caught >= 3) return;
        ++caught;
        other.gameObject().SetActive(false);
    }
};

struct Recording {
    std::vector<uint32_t> perFrame;  // a checksum of every body's place, each frame
    std::vector<float> final;        // x, y, rotation of every body after 10 s
    int caught = 0;
};

uint32_t Mix(uint32_t h, float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return (h ^ bits) * 16777619u;
}

PENROAD_GCC12_STRING_WARNINGS_OFF
Recording Simulate() {
    Engine::ResetForTests();
    RegisterPhysicsComponents(Registry::Get());
    StaticBox("Ground", {0, -1}, {40, 1});
    StaticBox("Wall", {-8, 2}, {1, 6});
    Object* trap = StaticBox("Trap", {6, 0}, {1, 1});
    trap->GetComponent<BoxCollider2D>()->SetIsTrigger(true);
    auto* trapLog = trap->AddComponent<Trap>();

    Object* lift = Object::Create("Lift");
    lift->transform().SetPosition({-5, 0});
    lift->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    lift->AddComponent<BoxCollider2D>()->SetSize({2, 0.2f});
    lift->AddComponent<Lift>();

    std::vector<Rigidbody2D*> bodies;
    for (int i = 0; i < 24; ++i) {
        float x = -4.0f + 0.55f * static_cast<float>(i % 12);
        float y = 1.0f + 0.6f * static_cast<float>(i / 12) + 0.01f * static_cast<float>(i);
        Object* o = (i % 3 == 0) ? DynamicBall("B" + std::to_string(i), {x, y}, 0.22f)
                                 : DynamicBox("B" + std::to_string(i), {x, y}, {0.4f, 0.4f});
        o->transform().SetRotation(static_cast<float>(i) * 7.0f);
        bodies.push_back(o->GetComponent<Rigidbody2D>());
    }
    // A drawn stroke that falls across the pile.
    std::vector<Vec2> pts;
    for (int i = 0; i < 30; ++i)
        pts.push_back({-3.0f + 0.1f * i, 4.0f + 0.3f * std::sin(0.4f * i)});
    Object* line = Stroke("Line", pts);
    auto* lrb = line->GetComponent<Rigidbody2D>();
    lrb->SetCenterOfMass({-1.5f, 4.0f});
    bodies.push_back(lrb);
    // A rolling ball pushed toward the trap.
    Object* roller = DynamicBall("Roller", {2, 0}, 0.3f);
    roller->GetComponent<Rigidbody2D>()->AddForce({300, 0});
    bodies.push_back(roller->GetComponent<Rigidbody2D>());

    Recording run;
    double end = Time::unscaledTime() + 10.0 - 1e-6;
    while (Time::unscaledTime() < end) {
        Engine::Step();  // headless: exactly 1/90 s
        uint32_t h = 2166136261u;
        for (Rigidbody2D* rb : bodies) {
            h = Mix(h, rb->position().x);
            h = Mix(h, rb->position().y);
            h = Mix(h, rb->rotation());
        }
        run.perFrame.push_back(h);
    }
    for (Rigidbody2D* rb : bodies) {
        run.final.push_back(rb->position().x);
        run.final.push_back(rb->position().y);
        run.final.push_back(rb->rotation());
    }
    run.caught = trapLog->caught;
    return run;
}
PENROAD_GCC12_STRING_WARNINGS_ON

class PhysicsDeterminismTest : public physicstest::PhysicsTest {};

TEST_F(PhysicsDeterminismTest, TwoHeadlessRunsWithTheSameInputMatchFrameByFrame) {
    Recording first = Simulate();
    Recording second = Simulate();
    ASSERT_EQ(first.perFrame.size(), 900u);
    EXPECT_EQ(first.final, second.final);  // bit for bit
    EXPECT_EQ(first.perFrame, second.perFrame);
    EXPECT_EQ(first.caught, second.caught);
    EXPECT_GT(first.caught, 0);  // the scene did things: the roller reached the trap
    // ...and it moved: the pile settled well below where it started.
    EXPECT_LT(first.final[1], 1.0f);
}

}  // namespace

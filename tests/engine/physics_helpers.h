#pragma once
// Small scene builders and a recorder of contact hooks for the physics tests.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/object/Object.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/serialize/Registry.h"
#include "support/EngineFixture.h"

namespace physicstest {

using namespace engine;

// Records every contact hook its object receives, as "<hook> <other object name>".
class ContactLog : public Component {
public:
    std::vector<std::string> events;
    std::vector<Collision2D> collisions;  // pointers inside are only for comparing, never followed
    std::function<void(Collider2D&)> onTriggerEnter;
    std::function<void(Collision2D&)> onCollisionEnter;

    int Count(const std::string& hook) const {
        int n = 0;
        for (auto& e : events)
            if (e.rfind(hook + " ", 0) == 0) ++n;
        return n;
    }

protected:
    void OnTriggerEnter2D(Collider2D& other) override {
        events.push_back("TriggerEnter " + other.name());
        if (onTriggerEnter) onTriggerEnter(other);
    }
    void OnTriggerExit2D(Collider2D& other) override { events.push_back("TriggerExit " + other.name()); }
    void OnCollisionEnter2D(Collision2D& c) override {
        events.push_back("CollisionEnter " + c.gameObject->name());
        collisions.push_back(c);
        if (onCollisionEnter) onCollisionEnter(c);
    }
    void OnCollisionExit2D(Collision2D& c) override {
        events.push_back("CollisionExit " + c.gameObject->name());
        collisions.push_back(c);
    }
};

inline Object* StaticBox(const std::string& name, Vec2 pos, Vec2 size, int layer = 0) {
    Object* o = Object::Create(name);
    o->SetLayer(layer);
    o->transform().SetPosition(pos);
    o->AddComponent<BoxCollider2D>()->SetSize(size);
    return o;
}

inline Object* DynamicBox(const std::string& name, Vec2 pos, Vec2 size, int layer = 0) {
    Object* o = Object::Create(name);
    o->SetLayer(layer);
    o->transform().SetPosition(pos);
    o->AddComponent<Rigidbody2D>();
    o->AddComponent<BoxCollider2D>()->SetSize(size);
    return o;
}

inline Object* DynamicBall(const std::string& name, Vec2 pos, float radius, int layer = 0) {
    Object* o = Object::Create(name);
    o->SetLayer(layer);
    o->transform().SetPosition(pos);
    o->AddComponent<Rigidbody2D>();
    o->AddComponent<CircleCollider2D>()->SetRadius(radius);
    return o;
}

// A dynamic polyline body at the origin (points are then world positions), like a drawn stroke.
inline Object* Stroke(const std::string& name, std::vector<Vec2> points, float edgeRadius = 0.05f) {
    Object* o = Object::Create(name);
    o->AddComponent<Rigidbody2D>();
    auto* edge = o->AddComponent<EdgeCollider2D>();
    edge->SetEdgeRadius(edgeRadius);
    edge->SetPoints(std::move(points));
    return o;
}

class PhysicsTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterPhysicsComponents(Registry::Get());
    }
    // `n` frames of exactly one fixed step each.
    void RunSteps(int n) {
        for (int i = 0; i < n; ++i)
            Engine::Frame(Time::fixedDeltaTime());
    }
};

}  // namespace physicstest

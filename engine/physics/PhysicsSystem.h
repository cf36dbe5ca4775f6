#pragma once
// The engine system that owns the Box2D world. Each fixed step: push Transforms moved by code to their
// bodies, drive the moves, step Box2D, write bodies back to Transforms (parents first), then deliver the
// contact hooks that Box2D reported during the step. Box2D never calls into game code: its callbacks only
// record.
#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class Collider2D;
class Rigidbody2D;
class WheelJoint2D;
class Component;

class PhysicsSystem final : public System {
public:
    // The installed system (installing it if needed).
    static PhysicsSystem& Get();
    // The system object without installing it (its world may be a stale one after a test reset).
    static PhysicsSystem& Instance();
    // Adds the system to the engine when it is not there; a missing system means a reset: a fresh world.
    static void Install();

    b2World& world() { return *world_; }
    // Bumped with every fresh world; Box2D pointers from an older world are never touched.
    uint64_t generation() const { return generation_; }

    void OnFixedStep(float step) override;
    void OnShutdown() override;

    // Applies pending rebuilds and teleports the bodies whose Transforms were moved by code.
    void SyncTransforms();

    Vec2 gravity() const { return gravity_; }
    void SetGravity(Vec2 g);
    void IgnoreLayerCollision(int a, int b, bool ignore);
    bool GetIgnoreLayerCollision(int a, int b) const;
    bool LayersCollide(int a, int b) const;
    bool FixturesCollide(b2Fixture* a, b2Fixture* b) const;
    bool queriesHitTriggers = true;
    bool queriesStartInColliders = true;

    // Statics and hidden bodies share one ground for joints without a connected body.
    b2Body* groundBody();
    uint64_t NextSequence() { return ++sequence_; }

    // Registrations kept by the components.
    void AddBody(Rigidbody2D* body);
    void RemoveBody(Rigidbody2D* body);
    void AddCollider(Collider2D* collider);
    void RemoveCollider(Collider2D* collider);
    void MarkDirty(Collider2D* collider);
    void AddJoint(WheelJoint2D* joint);
    void RemoveJoint(WheelJoint2D* joint);
    bool IsTouching(const Collider2D& a, const Collider2D& b) const;

    // Queries.
    std::vector<Collider2D*> OverlapPoint(Vec2 point, unsigned mask);
    std::vector<Collider2D*> OverlapCircle(Vec2 center, float radius, unsigned mask);
    RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance, unsigned mask);
    bool Accepts(const Collider2D& c, unsigned mask) const;
    static uint64_t SequenceOf(const Collider2D* c);
    // Whether `point` lies within `radius` of the fixture's child shape (its rounding included).
    static bool PointInFixture(const b2Fixture& f, int32 child, b2Vec2 point, float radius);

    // Box2D callbacks (record only).
    void OnBeginContact(b2Contact* contact);
    void OnEndContact(b2Contact* contact);
    void OnJointGone(b2Joint* joint);
    void OnFixtureGone(b2Fixture* fixture);

private:
    PhysicsSystem();
    void FreshWorld();
    void DispatchContacts();
    void WriteBack();
    void Deliver(Collider2D& self, Collider2D& other, bool trigger, bool enter, Vec2 relativeVelocity,
                 const std::vector<ContactPoint2D>& contacts);

    struct PairKey {
        uint64_t a = 0, b = 0;
        auto operator<=>(const PairKey&) const = default;
    };
    struct PairState {
        Ref<Collider2D> a, b;  // a has the lower instance id
        int count = 0;         // touching Box2D contacts between the two
        bool trigger = false;  // kind of the current touch
        bool reported = false;
        bool reportedTrigger = false;
        bool queued = false;
        Vec2 relativeVelocity;                 // b's velocity relative to a's
        std::vector<ContactPoint2D> contacts;  // normals from a toward b
    };
    PairState* PairFor(b2Contact* contact, PairKey& key, bool& flipped);

    class Listener;
    std::unique_ptr<Listener> listener_;
    std::unique_ptr<b2World> world_;
    uint64_t generation_ = 0;
    uint64_t sequence_ = 0;
    Vec2 gravity_{0, -9.81f};
    std::array<uint32_t, 32> collideMask_{};
    b2Body* ground_ = nullptr;
    std::vector<Ref<Rigidbody2D>> bodies_;
    std::vector<Ref<Collider2D>> colliders_;
    std::vector<Ref<Collider2D>> dirty_;
    std::vector<Ref<WheelJoint2D>> joints_;
    std::map<PairKey, PairState> pairs_;
    std::vector<PairKey> touched_;
    bool dispatching_ = false;
    bool stepping_ = false;
    std::vector<std::pair<int, Rigidbody2D*>> writeOrder_;
};

}  // namespace engine

#pragma once
// Plain value types of the 2D physics: body kinds, force modes, contacts, ray hits, joint motors.
// Units: world units, seconds, degrees (angles) and degrees per second (angular speeds).
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Object;
class Collider2D;
class Rigidbody2D;

// Numbers as stored in template files ("bodyType": 1 is kinematic).
enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };

// Force: applied over the next physics step only. Impulse: changes the velocity at once.
enum class ForceMode2D { Force = 0, Impulse = 1 };

// Every layer.
constexpr unsigned kAllLayers = 0xFFFFFFFFu;

struct ContactPoint2D {
    Vec2 point;
    // Unit normal pointing from the other collider into ours.
    Vec2 normal;
};

// What a collision hook receives. The pointers are valid for the call only; keep a Ref to hold on to one.
struct Collision2D {
    Collider2D* collider = nullptr;         // the other collider
    Collider2D* otherCollider = nullptr;    // ours
    Rigidbody2D* rigidbody = nullptr;       // the other collider's body (none for a static collider)
    Rigidbody2D* otherRigidbody = nullptr;  // our collider's body
    Object* gameObject = nullptr;  // the object of the other body (of the other collider when static)
    // Velocity of the other body relative to ours at the first contact point, when the contact began.
    Vec2 relativeVelocity;
    // Where the shapes touch when the contact began; empty on exit.
    std::vector<ContactPoint2D> contacts;
    int contactCount() const { return static_cast<int>(contacts.size()); }
};

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vec2 point;
    Vec2 normal;
    float distance = 0;  // from the origin, in world units
    float fraction = 0;  // of the cast distance
    explicit operator bool() const { return collider != nullptr; }
};

struct JointMotor2D {
    float motorSpeed = 0;          // degrees per second
    float maxMotorTorque = 10000;  // newton metres
};

}  // namespace engine

#pragma once
// World-wide 2D physics settings and queries. Include this one header for all of the 2D physics.
//
//   auto hit = engine::Physics2D::Raycast(origin, {0, 0}, 15, engine::Layers::GetMask({"Default"}));
//   if (hit) pen->SetPosition(hit.point);
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/WheelJoint2D.h"

namespace engine {

class Physics2D {
public:
    // Adds the physics system to the engine (once; again after a test reset, with a fresh world).
    static void Install();

    // The closest collider on the ray from `origin` along `direction` up to `distance`, on the layers of
    // `layerMask`. A zero direction reports the collider under the origin point (distance 0). A ray that
    // starts inside a collider reports it at distance 0 while queriesStartInColliders is on.
    static RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance = 1e5f,
                                unsigned layerMask = kAllLayers);
    // Colliders overlapping the circle, in the order they were made.
    static std::vector<Collider2D*> OverlapCircleAll(Vec2 center, float radius,
                                                     unsigned layerMask = kAllLayers);
    static Collider2D* OverlapCircle(Vec2 center, float radius, unsigned layerMask = kAllLayers);
    static std::vector<Collider2D*> OverlapPointAll(Vec2 point, unsigned layerMask = kAllLayers);
    static Collider2D* OverlapPoint(Vec2 point, unsigned layerMask = kAllLayers);

    static Vec2 gravity();
    static void SetGravity(Vec2 gravity);

    // The layer collision matrix: colliders on two ignoring layers pass through each other.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);

    // Whether queries report triggers (default on).
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool on);
    // Whether a ray starting inside a collider reports it (default on).
    static bool queriesStartInColliders();
    static void SetQueriesStartInColliders(bool on);

    // Pushes Transforms moved by code to their bodies now (every step and query does this first).
    static void SyncTransforms();
};

}  // namespace engine

/*
 * Binds each component type to its name in the given registry, then installs the physics system,
 * which changes nothing when the engine already holds it.
 */
#include "engine/physics/PhysicsComponents.h"

#include "engine/physics/Physics2D.h"

namespace engine {

void RegisterPhysicsComponents(Registry& registry) {
    registry.Register<Rigidbody2D>("Rigidbody2D")
        .Register<BoxCollider2D>("BoxCollider2D")
        .Register<CircleCollider2D>("CircleCollider2D")
        .Register<PolygonCollider2D>("PolygonCollider2D")
        .Register<EdgeCollider2D>("EdgeCollider2D")
        .Register<WheelJoint2D>("WheelJoint2D");
    Physics2D::Install();
}

}  // namespace engine

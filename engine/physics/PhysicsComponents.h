#pragma once
// Registers the 2D physics components by name for scene and template files, and installs the physics system.
#include "engine/serialize/Registry.h"

namespace engine {

// "Rigidbody2D", "BoxCollider2D", "CircleCollider2D", "PolygonCollider2D", "EdgeCollider2D", "WheelJoint2D".
void RegisterPhysicsComponents(Registry& registry);

}  // namespace engine

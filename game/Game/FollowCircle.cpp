/*
 * Moves the pen toward followPos every frame, through its rigidbody if it has one and otherwise
 * through the transform.
 */
#include "game/Game/FollowCircle.h"

#include "engine/core/Time.h"
#include "engine/object/Object.h"

void FollowCircle::Update() {
    auto* rb = GetComponent<engine::Rigidbody2D>();
    engine::Vec2 p = rb != nullptr ? rb->position() : transform().position().xy();
    // A frame of 1/60 s covers half the remaining distance, one of 1/30 s all of it.
    engine::Vec2 target = p + (followPos.xy() - p) * (engine::Time::deltaTime() * 30);
    if (rb != nullptr)
        rb->MovePosition(target);
    else
        transform().SetPosition(target);
}

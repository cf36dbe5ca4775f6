/*
 * Each physics step picks a direction from the plate and lets MoveBlock take one clamped step
 * toward maxY or minY.
 */
#include "game/Game/Elevator.h"

#include "engine/core/Time.h"
#include "engine/object/Object.h"
#include "game/Game/Trigger.h"

void Elevator::MoveBlock(engine::Object& block, engine::Rigidbody2D& rb, float dy, float limitY) {
    engine::Transform& t = block.transform();
    engine::Vec3 local = t.localPosition();
    float y = local.y + dy;
    // With speed 1.5 and a 0.02 s step, dy is 0.03: from 0.46 the sum 0.49 is cut to a limit of
    // 0.47.
    if ((dy > 0 && y > limitY) || (dy < 0 && y < limitY)) y = limitY;
    engine::Vec3 targetLocal(local.x, y, local.z);
    engine::Transform* parent = t.parent();
    // The limits are local but MovePosition takes a world position, so the parent's transform is
    // applied.
    engine::Vec3 world = parent != nullptr ? parent->TransformPoint(targetLocal) : targetLocal;
    rb.MovePosition(world.xy());
}

void Elevator::Start() {
    if (block) _rb = block->GetComponent<engine::Rigidbody2D>();
}

void Elevator::FixedUpdate() {
    if (!block || !_rb) return;
    float dt = engine::Time::fixedDeltaTime();
    float y = block->transform().localPosition().y;
    bool pressed = triggerTarget && triggerTarget->isTrigger;
    if (pressed && y < maxY)
        MoveBlock(*block, *_rb, speed * dt, maxY);
    else if (!pressed && y > minY)
        MoveBlock(*block, *_rb, -speed * dt, minY);
}

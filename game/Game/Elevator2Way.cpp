/*
 * Once the plate has been pressed, lowers block to minY and raises block2 at the same speed,
 * reusing Elevator::MoveBlock.
 */
#include "game/Game/Elevator2Way.h"

#include "engine/core/Time.h"
#include "engine/object/Object.h"
#include "game/Game/Elevator.h"

void Elevator2Way::Start() {
    if (block) _rb = block->GetComponent<engine::Rigidbody2D>();
    if (block2) _rb2 = block2->GetComponent<engine::Rigidbody2D>();
}

void Elevator2Way::FixedUpdate() {
    // Latched: releasing the plate does not stop or reverse the motion.
    if (triggerTarget && triggerTarget->isTrigger) isTrigger = true;
    if (!isTrigger || !block || !_rb) return;
    float dt = engine::Time::fixedDeltaTime();
    // The arrival of block at minY ends the stepping of both platforms.
    if (block->transform().localPosition().y <= minY) return;
    Elevator::MoveBlock(*block, *_rb, -speed * dt, minY);
    if (block2 && _rb2) Elevator::MoveBlock(*block2, *_rb2, speed * dt, maxY2);
}

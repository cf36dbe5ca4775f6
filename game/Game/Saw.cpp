/*
 * Spins the object without end and calls DestroyCar on the car that CarController::Of finds for a
 * touching collider, whether the contact arrives as a collision or as a trigger entry.
 */
#include "game/Game/Saw.h"

#include "engine/object/Object.h"
#include "engine/tween/Tween.h"
#include "game/Game/CarController.h"

void Saw::Start() {
    // Linear ease keeps the seam between turns smooth; each takes 0.4 s, so 2.5 per second.
    engine::tween::LocalRotate(transform(), 360.0f, 0.4f, engine::RotateMode::FastBeyond360)
        .Relative()
        .SetEase(engine::Ease::Linear)
        .Loops(-1, engine::LoopType::Restart);
}

void Saw::OnCollisionEnter2D(engine::Collision2D& collision) {
    if (collision.collider != nullptr)
        if (auto* car = CarController::Of(*collision.collider)) car->DestroyCar();
}

void Saw::OnTriggerEnter2D(engine::Collider2D& other) {
    if (auto* car = CarController::Of(other)) car->DestroyCar();
}

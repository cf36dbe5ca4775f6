/*
 * Destroys the car the ball touches, whether the contact arrives as a solid collision or as a
 * trigger; other hits do nothing.
 */
#include "game/Game/ConnonBall.h"

#include "engine/object/Object.h"
#include "game/Game/CarController.h"

void ConnonBall::OnCollisionEnter2D(engine::Collision2D& collision) {
    if (collision.collider != nullptr)
        if (auto* car = CarController::Of(*collision.collider)) car->DestroyCar();
}

void ConnonBall::OnTriggerEnter2D(engine::Collider2D& other) {
    if (auto* car = CarController::Of(other)) car->DestroyCar();
}

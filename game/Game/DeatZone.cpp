/*
 * Destroys the car whose collider, wheels included, enters the area.
 */
#include "game/Game/DeatZone.h"

#include "engine/object/Object.h"
#include "game/Game/CarController.h"

void DeatZone::OnTriggerEnter2D(engine::Collider2D& other) {
    if (auto* car = CarController::Of(other)) car->DestroyCar();
}

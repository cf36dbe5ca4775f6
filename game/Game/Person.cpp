/*
 * Handles the first collision of a bystander: it stops the car's left wheel motor, plays the fall
 * and sends "GameOver" after a short delay.
 */
#include "game/Game/Person.h"

#include "engine/core/Log.h"
#include "engine/object/Object.h"
#include "game/Game/CarController.h"
#include "game/ProjectBase/Event/EventCenter.h"

void Person::Start() {
    _animator = GetComponentInChildren<engine::Animator>();
    _boxCollider = GetComponent<engine::BoxCollider2D>();
}

void Person::OnCollisionEnter2D(engine::Collision2D& collision) {
    Hit(collision.gameObject);
}

void Person::Hit(engine::Object* other) {
    // Later contacts are ignored, so one person falls once and ends the attempt once.
    if (isEnter) return;
    isEnter = true;
    if (other != nullptr) {
        // Searches upward, so a hit by a part below the car's object finds the car too.
        if (auto* car = other->GetComponentInParent<CarController>()) {
            if (car->leftWheel) {
                auto m = car->leftWheel->motor();
                m.motorSpeed = 0;
                car->leftWheel->SetMotor(m);
            }
        }
        // Turned half round when the other object is on the right.
        if (other->transform().position().x > transform().position().x)
            transform().SetEulerAngles({0, 180, 0});
    }
    if (_animator) _animator->SetTrigger("Falling");
    // Switched off so that the fallen person no longer blocks the car.
    if (_boxCollider) _boxCollider->SetEnabled(false);
    engine::Log::Info("Person: '" + gameObject().name() + "' was hit");
    Invoke([this] { Delay(); }, 0.7f);
}

void Person::Delay() {
    EventCenter::GetInstance()->EventTrigger("GameOver");
}

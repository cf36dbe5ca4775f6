#pragma once
// A car of the level: parked until "GameStart", then driven by its wheel motor until it is destroyed.
#include "engine/core/Math.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Animator.h"
#include "engine/serialize/Fields.h"

class CarController : public engine::Component {
public:
    static void Describe(engine::Fields<CarController>& f) {
        f.Add("leftWheel", &CarController::leftWheel)
            .Add("isBot", &CarController::isBot)
            .Add("boxCollider", &CarController::boxCollider)
            .Add("Speed", &CarController::Speed)
            .Add("isleft", &CarController::isleft);
    }

    void RunCar();
    void DestroyCar();
    static engine::Vec3 NormalizeEuler(engine::Vec3 v);
    // The car a collider belongs to: its own object or a parent (a wheel is part of its car).
    static CarController* Of(engine::Collider2D& collider);

    engine::Ref<engine::WheelJoint2D> leftWheel;
    engine::JointMotor2D motor2D;
    bool isBot = false;
    engine::Ref<engine::BoxCollider2D> boxCollider;
    float Speed = 2000;
    bool isleft = false;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;
};

// A trigger area that destroys any car (player or bot) entering it.
class DeatZone : public engine::Component {
public:
    static void Describe(engine::Fields<DeatZone>&) {}

protected:
    void OnTriggerEnter2D(engine::Collider2D& other) override;
};

// A spinning blade that destroys a car touching it.
class Saw : public engine::Component {
public:
    static void Describe(engine::Fields<Saw>&) {}

protected:
    void Start() override;
    void OnCollisionEnter2D(engine::Collision2D& collision) override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
};

// A cannon ball: destroys the car it hits.
class ConnonBall : public engine::Component {
public:
    static void Describe(engine::Fields<ConnonBall>&) {}

protected:
    void OnCollisionEnter2D(engine::Collision2D& collision) override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
};

class Trigger;

// Fires its ball up its barrel once: at "GameStart" when automatic, else when its plate is first pressed.
class Cannon : public engine::Component {
public:
    static void Describe(engine::Fields<Cannon>& f);
    void ShootBall();

    bool isAuto = false;
    bool isShoot = false;
    engine::Ref<engine::Object> ball;
    engine::Ref<engine::Object> fire;
    engine::Ref<Trigger> triggerTarget;
    int shots = 0;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;
};

// A bystander: falls when anything touches it and ends the attempt 0.7 s later.
class Person : public engine::Component {
public:
    static void Describe(engine::Fields<Person>&) {}
    void Delay();

    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::BoxCollider2D> _boxCollider;
    bool isEnter = false;

protected:
    void Start() override;
    void OnCollisionEnter2D(engine::Collision2D& collision) override;

private:
    void Hit(engine::Object* other);
};

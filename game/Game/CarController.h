#pragma once
// A car of the level: parked until "GameStart", then driven by its wheel motor until it is destroyed.
#include "engine/core/Math.h"
#include "engine/physics/Physics2D.h"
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

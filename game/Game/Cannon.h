#pragma once
#include "engine/physics/Physics2D.h"
#include "engine/serialize/Fields.h"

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

#pragma once
#include "engine/physics/Physics2D.h"
#include "engine/serialize/Fields.h"
#include "game/Game/Trigger.h"

// Two platforms that a first press of the plate moves for good: one down, the other up.
class Elevator2Way : public engine::Component {
public:
    static void Describe(engine::Fields<Elevator2Way>& f) {
        f.Add("block", &Elevator2Way::block)
            .Add("block2", &Elevator2Way::block2)
            .Add("minY", &Elevator2Way::minY)
            .Add("maxY2", &Elevator2Way::maxY2)
            .Add("speed", &Elevator2Way::speed)
            .Add("triggerTarget", &Elevator2Way::triggerTarget);
    }

    engine::Ref<engine::Object> block, block2;
    engine::Ref<engine::Rigidbody2D> _rb, _rb2;
    float minY = -0.47f;
    float maxY2 = 2.007f;
    float speed = 1.5f;
    engine::Ref<Trigger> triggerTarget;
    bool isTrigger = false;

protected:
    void Start() override;
    void FixedUpdate() override;
};

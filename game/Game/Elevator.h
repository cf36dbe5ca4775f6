#pragma once
#include "engine/physics/Physics2D.h"
#include "engine/serialize/Fields.h"
#include "game/Game/Trigger.h"

// A platform that rises while its plate is pressed and sinks back when it is not.
class Elevator : public engine::Component {
public:
    static void Describe(engine::Fields<Elevator>& f) {
        f.Add("block", &Elevator::block)
            .Add("maxY", &Elevator::maxY)
            .Add("minY", &Elevator::minY)
            .Add("speed", &Elevator::speed)
            .Add("triggerTarget", &Elevator::triggerTarget);
    }

    engine::Ref<engine::Object> block;
    engine::Ref<engine::Rigidbody2D> _rb;
    float maxY = 0.47f;
    float minY = -0.47f;
    float speed = 1.5f;
    engine::Ref<Trigger> triggerTarget;

    // Moves a platform's body by `dy` in its parent's space, stopping exactly at `limitY` (local); the
    // two-way elevator moves its platforms the same way.
    static void MoveBlock(engine::Object& block, engine::Rigidbody2D& rb, float dy, float limitY);

protected:
    void Start() override;
    void FixedUpdate() override;
};

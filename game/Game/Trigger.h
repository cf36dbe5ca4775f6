/*
 * Keeps the pressed flag beside an overlap count, so the callbacks can track several colliders
 * while Update moves the button by the flag alone.
 */
#pragma once
#include "engine/physics/Physics2D.h"
#include "engine/serialize/Fields.h"

// A pressure plate: pressed while anything rests in its area.
class Trigger : public engine::Component {
public:
    static void Describe(engine::Fields<Trigger>& f) {
        f.Add("isTrigger", &Trigger::isTrigger)
            .Add("lowY", &Trigger::lowY)
            .Add("hightY", &Trigger::hightY)
            .Add("speed", &Trigger::speed)
            .Add("triggerBtn", &Trigger::triggerBtn)
            .Add("triggerNum", &Trigger::triggerNum);
    }

    bool isTrigger = false;
    // Local height of the button when pressed; hightY is the released one. At speed 0.2 the
    // default travel of 0.0405 takes about 0.2 s.
    float lowY = 0.012f;
    float hightY = 0.0525f;
    float speed = 0.2f;
    // May be unset: Update then moves nothing, while the pressed state still works.
    engine::Ref<engine::Transform> triggerBtn;
    int triggerNum = 0;

protected:
    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;
};

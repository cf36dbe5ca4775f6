#pragma once
// Map props that decide a win and shape the route: finish flags, coins, pressure plates and platforms.
#include "engine/physics/Physics2D.h"
#include "engine/serialize/Fields.h"
#include "engine/tween/Tween.h"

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
    float lowY = 0.012f;
    float hightY = 0.0525f;
    float speed = 0.2f;
    engine::Ref<engine::Transform> triggerBtn;
    int triggerNum = 0;

protected:
    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;
};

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

protected:
    void Start() override;
    void FixedUpdate() override;
};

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

// A finish flag: passed when the right car leaves its area the right way.
class Flag : public engine::Component {
public:
    static void Describe(engine::Fields<Flag>& f) {
        f.Add("fx", &Flag::fx)
            .Add("rotateTarget", &Flag::rotateTarget)
            .Add("drawBlock", &Flag::drawBlock)
            .Add("successTrigger", &Flag::successTrigger)
            .Add("isAI", &Flag::isAI)
            .Add("isFinished", &Flag::isFinished);
    }

    void InitFlag();
    void DoRotate();

    engine::Ref<engine::Object> fx;
    engine::Ref<engine::Transform> rotateTarget;
    engine::Ref<engine::BoxCollider2D> drawBlock;
    engine::Ref<engine::BoxCollider2D> successTrigger;
    bool isAI = false;
    bool isFinished = false;
    int spins = 0;

protected:
    void Start() override;
    void OnDestroy() override;
    void OnTriggerExit2D(engine::Collider2D& other) override;
};

// A coin: the player's car takes it once.
class Coin : public engine::Component {
public:
    static void Describe(engine::Fields<Coin>&) {}

protected:
    void Start() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

private:
    bool taken_ = false;
};

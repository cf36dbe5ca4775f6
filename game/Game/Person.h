#pragma once
#include "engine/physics/Physics2D.h"
#include "engine/render/Animator.h"
#include "engine/serialize/Fields.h"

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

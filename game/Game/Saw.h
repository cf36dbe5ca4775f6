#pragma once
#include "engine/physics/Physics2D.h"
#include "engine/serialize/Fields.h"

// A spinning blade that destroys a car touching it.
class Saw : public engine::Component {
public:
    static void Describe(engine::Fields<Saw>&) {}

protected:
    void Start() override;
    void OnCollisionEnter2D(engine::Collision2D& collision) override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
};

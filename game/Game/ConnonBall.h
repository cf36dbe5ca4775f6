#pragma once
#include "engine/physics/Physics2D.h"
#include "engine/serialize/Fields.h"

// A cannon ball: destroys the car it hits.
class ConnonBall : public engine::Component {
public:
    static void Describe(engine::Fields<ConnonBall>&) {}

protected:
    void OnCollisionEnter2D(engine::Collision2D& collision) override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
};

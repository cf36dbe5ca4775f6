#pragma once
#include "engine/physics/Physics2D.h"
#include "engine/serialize/Fields.h"

// A trigger area that destroys any car (player or bot) entering it.
class DeatZone : public engine::Component {
public:
    static void Describe(engine::Fields<DeatZone>&) {}

protected:
    void OnTriggerEnter2D(engine::Collider2D& other) override;
};

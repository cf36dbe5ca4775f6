#pragma once
// The pen: a small body that glides after the finger, closing its distance at a rate of 30 per second.
#include "engine/core/Math.h"
#include "engine/physics/Physics2D.h"
#include "engine/serialize/Fields.h"

class FollowCircle : public engine::Component {
public:
    static void Describe(engine::Fields<FollowCircle>&) {}
    engine::Vec3 followPos;

protected:
    void Update() override;
};

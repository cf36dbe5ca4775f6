#pragma once
// A copy of the engine's physics world for Box2D alone: the same bodies (type, pose, velocities, damping,
// flags, mass data), fixtures (shape, friction, restitution, density, sensor) and joints, with no listener,
// no destruction hook and no user data. The engine's layer matrix becomes each fixture's category and mask
// bits, so Box2D's own filter lets exactly the same pairs touch.
#include <box2d/box2d.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/object/Object.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsSystem.h"

namespace benchsupport {

struct BareWorld {
    std::unique_ptr<b2World> world;
    std::string error;  // why the world could not be copied faithfully (empty when it was)
    int bodies = 0, fixtures = 0, joints = 0;
};

inline int FixtureLayer(const b2Fixture* f) {
    auto* c = reinterpret_cast<engine::Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
    return c == nullptr ? -1 : c->gameObject().layer();
}

inline BareWorld CopyWorld(engine::PhysicsSystem& sys) {
    b2World& from = sys.world();
    BareWorld out;
    out.world = std::make_unique<b2World>(from.GetGravity());
    b2World& to = *out.world;
    to.SetAllowSleeping(from.GetAllowSleeping());
    to.SetWarmStarting(from.GetWarmStarting());
    to.SetContinuousPhysics(from.GetContinuousPhysics());
    to.SetSubStepping(from.GetSubStepping());

    // One category bit per layer in use; a fixture without a collider collides with everything, as in the
    // engine's filter.
    std::vector<b2Body*> order;
    std::map<int, int> bitOf;
    for (b2Body* b = from.GetBodyList(); b != nullptr; b = b->GetNext()) {
        order.push_back(b);
        for (b2Fixture* f = b->GetFixtureList(); f != nullptr; f = f->GetNext()) {
            int layer = FixtureLayer(f);
            if (layer >= 0 && !bitOf.count(layer)) bitOf.emplace(layer, static_cast<int>(bitOf.size()));
        }
    }
    if (bitOf.size() > 16) {
        out.error = "more than 16 layers in use";
        return out;
    }
    std::map<int, uint16> maskOf;
    for (auto& [a, bitA] : bitOf) {
        uint16 mask = 0;
        for (auto& [b, bitB] : bitOf)
            if (sys.LayersCollide(a, b)) mask = static_cast<uint16>(mask | (1u << bitB));
        maskOf[a] = mask;
        if (mask == 0) {
            out.error = "a layer that collides with nothing";  // would not match a collider-less fixture
            return out;
        }
    }

    // Box2D lists bodies newest first: create them oldest first so the copy's lists run in the same order.
    std::map<const b2Body*, b2Body*> copyOf;
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        b2Body* b = *it;
        b2BodyDef def;
        def.type = b->GetType();
        def.position = b->GetPosition();
        def.angle = b->GetAngle();
        def.linearVelocity = b->GetLinearVelocity();
        def.angularVelocity = b->GetAngularVelocity();
        def.linearDamping = b->GetLinearDamping();
        def.angularDamping = b->GetAngularDamping();
        def.allowSleep = b->IsSleepingAllowed();
        def.awake = b->IsAwake();
        def.fixedRotation = b->IsFixedRotation();
        def.bullet = b->IsBullet();
        def.enabled = b->IsEnabled();
        def.gravityScale = b->GetGravityScale();
        b2Body* copy = to.CreateBody(&def);
        copyOf[b] = copy;
        ++out.bodies;
        std::vector<b2Fixture*> fixtures;
        for (b2Fixture* f = b->GetFixtureList(); f != nullptr; f = f->GetNext())
            fixtures.push_back(f);
        for (auto ft = fixtures.rbegin(); ft != fixtures.rend(); ++ft) {
            b2Fixture* f = *ft;
            b2FixtureDef fd;
            fd.shape = f->GetShape();
            fd.friction = f->GetFriction();
            fd.restitution = f->GetRestitution();
            fd.restitutionThreshold = f->GetRestitutionThreshold();
            fd.density = f->GetDensity();
            fd.isSensor = f->IsSensor();
            int layer = FixtureLayer(f);
            if (layer >= 0) {
                fd.filter.categoryBits = static_cast<uint16>(1u << bitOf[layer]);
                fd.filter.maskBits = maskOf[layer];
            } else {
                fd.filter.categoryBits = 0xFFFF;
                fd.filter.maskBits = 0xFFFF;
            }
            fd.filter.groupIndex = 0;
            copy->CreateFixture(&fd);
            ++out.fixtures;
        }
        b2MassData md;
        b->GetMassData(&md);
        if (b->GetType() == b2_dynamicBody) copy->SetMassData(&md);
    }

    std::vector<b2Joint*> joints;
    for (b2Joint* j = from.GetJointList(); j != nullptr; j = j->GetNext())
        joints.push_back(j);
    for (auto it = joints.rbegin(); it != joints.rend(); ++it) {
        b2Joint* j = *it;
        if (j->GetType() != e_wheelJoint) {
            out.error = "a joint type the copy does not know: " + std::to_string(j->GetType());
            return out;
        }
        auto* w = static_cast<b2WheelJoint*>(j);
        b2WheelJointDef def;
        def.bodyA = copyOf.at(w->GetBodyA());
        def.bodyB = copyOf.at(w->GetBodyB());
        def.collideConnected = w->GetCollideConnected();
        def.localAnchorA = w->GetLocalAnchorA();
        def.localAnchorB = w->GetLocalAnchorB();
        def.localAxisA = w->GetLocalAxisA();
        def.enableLimit = w->IsLimitEnabled();
        def.lowerTranslation = w->GetLowerLimit();
        def.upperTranslation = w->GetUpperLimit();
        def.enableMotor = w->IsMotorEnabled();
        def.maxMotorTorque = w->GetMaxMotorTorque();
        def.motorSpeed = w->GetMotorSpeed();
        def.stiffness = w->GetStiffness();
        def.damping = w->GetDamping();
        to.CreateJoint(&def);
        ++out.joints;
    }
    return out;
}

}  // namespace benchsupport

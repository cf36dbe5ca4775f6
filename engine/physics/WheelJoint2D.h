#pragma once
// A wheel joint between this object's Rigidbody2D and `connectedBody` (the world, when unset): the connected
// body turns freely about its anchor and slides on a sprung suspension axis fixed in this body.
//
// Motor sign: a positive motorSpeed turns the connected body clockwise relative to this body, so a wheel
// under its car rolls the car toward +x; a negative one drives toward -x.
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/object/Component.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/serialize/Fields.h"

class b2WheelJoint;

namespace engine {

class Rigidbody2D;

class WheelJoint2D : public Component {
public:
    ~WheelJoint2D() override;
    static void Describe(Fields<WheelJoint2D>& f);

    Rigidbody2D* connectedBody() const { return connectedBody_.get(); }
    void SetConnectedBody(Rigidbody2D* body);
    // In this object's local space.
    Vec2 anchor() const { return anchor_; }
    void SetAnchor(Vec2 anchor);
    // In the connected object's local space. While autoConfigureConnectedAnchor is on (the default) it is
    // worked out from `anchor` when the joint is made; setting it, in code or in a file, turns that off.
    Vec2 connectedAnchor() const { return connectedAnchor_; }
    void SetConnectedAnchor(Vec2 anchor);
    bool autoConfigureConnectedAnchor() const { return autoConfigureConnectedAnchor_; }
    void SetAutoConfigureConnectedAnchor(bool on);

    bool useMotor() const { return useMotor_; }
    void SetUseMotor(bool on);
    JointMotor2D motor() const { return {motorSpeed_, maxMotorTorque_}; }
    // Also switches the motor on.
    void SetMotor(JointMotor2D motor);

    // Suspension spring; a frequency of 0 makes the suspension rigid.
    float frequency() const { return frequency_; }
    void SetFrequency(float hertz);
    float dampingRatio() const { return dampingRatio_; }
    void SetDampingRatio(float ratio);
    // Suspension axis in this body's space, degrees from +x (90: straight up).
    float angle() const { return angle_; }
    void SetAngle(float degrees);
    bool enableCollision() const { return enableCollision_; }

    // Turning speed of the connected body relative to this one, in degrees per second, with the motor's sign.
    float jointSpeed() const;
    // Travel along the suspension axis.
    float jointTranslation() const;
    // Whether the Box2D joint exists now (both bodies are there).
    bool isConnected() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsSystem;

    b2WheelJoint* LiveJoint() const;
    bool TryCreate();
    void DestroyJoint();
    void ApplyMotor();
    void ApplySpring();
    void Recreate();

    // Serialised fields.
    Ref<Rigidbody2D> connectedBody_;
    Vec2 anchor_;
    Vec2 connectedAnchor_;
    bool autoConfigureConnectedAnchor_ = true;
    bool useMotor_ = false;
    float motorSpeed_ = 0;
    float maxMotorTorque_ = 10000;
    float frequency_ = 2;
    float dampingRatio_ = 0.7f;
    float angle_ = 90;
    bool enableCollision_ = false;

    b2WheelJoint* joint_ = nullptr;
    uint64_t worldGeneration_ = 0;
    bool reportedMissingBody_ = false;
    bool active_ = false;  // between OnEnable and OnDisable
};

}  // namespace engine

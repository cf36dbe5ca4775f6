/*
 * Keeps a Box2D wheel joint in step with the component's fields. TryCreate checks both bodies,
 * turns Transform positions into body-space anchors and builds the joint; ApplySpring then sets
 * the suspension. Setters for values fixed at creation go through Recreate, while the motor and
 * spring setters change the existing joint. Methods that reach the Box2D joint do so through
 * LiveJoint, so a pointer from an earlier physics world is not followed.
 */
#include "engine/physics/WheelJoint2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/object/Object.h"
#include "engine/physics/PhysicsMath.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

using physics::B;
using physics::Finite;
using physics::V;

namespace {
// Box2D turns body B counter-clockwise for a positive speed; ours rolls a wheel toward +x, so the sign flips.
float ToBox2DSpeed(float degreesPerSecond) {
    // 360 degrees per second becomes about -6.283 radians per second.
    return -degreesPerSecond * kDeg2Rad;
}
}  // namespace

WheelJoint2D::~WheelJoint2D() {
    // Does nothing if OnDisable already ran: joint_ is null then, and LiveJoint tests it before
    // asking for the physics system.
    DestroyJoint();
}

void WheelJoint2D::Describe(Fields<WheelJoint2D>& f) {
    f.Add("connectedBody", &WheelJoint2D::connectedBody_)
        .Add("anchor", &WheelJoint2D::anchor_)
        .Custom("connectedAnchor",
                [](WheelJoint2D& j, const Json& v, LoadContext& ctx) {
                    FieldCodec<Vec2>::Read(v, j.connectedAnchor_, ctx);
                    // Without this, TryCreate would overwrite the anchor just loaded with one
                    // worked out from `anchor`.
                    j.autoConfigureConnectedAnchor_ = false;
                })
        .Add("autoConfigureConnectedAnchor", &WheelJoint2D::autoConfigureConnectedAnchor_)
        .Add("useMotor", &WheelJoint2D::useMotor_)
        .Add("motorSpeed", &WheelJoint2D::motorSpeed_)
        .Add("maxMotorTorque", &WheelJoint2D::maxMotorTorque_)
        .Add("frequency", &WheelJoint2D::frequency_)
        .Add("dampingRatio", &WheelJoint2D::dampingRatio_)
        .Add("angle", &WheelJoint2D::angle_)
        .Add("enableCollision", &WheelJoint2D::enableCollision_);
}

void WheelJoint2D::Awake() {
    PhysicsSystem::Install();
}

void WheelJoint2D::OnEnable() {
    PhysicsSystem::Get().AddJoint(this);
    // Must be set before TryCreate, which refuses to build for an inactive component.
    active_ = true;
    TryCreate();  // or before the next step, once both bodies are there
}

void WheelJoint2D::OnDisable() {
    active_ = false;
    DestroyJoint();
    PhysicsSystem::Instance().RemoveJoint(this);
}

b2WheelJoint* WheelJoint2D::LiveJoint() const {
    // A change of generation means the world that owned the joint has been replaced, so joint_ may
    // dangle and is treated as no joint.
    return joint_ != nullptr && worldGeneration_ == PhysicsSystem::Instance().generation() ? joint_ : nullptr;
}

bool WheelJoint2D::TryCreate() {
    if (!active_) return false;
    if (LiveJoint() != nullptr) return true;
    // Whatever is left here belongs to an earlier world; it is dropped, not destroyed.
    joint_ = nullptr;
    auto& sys = PhysicsSystem::Get();
    Rigidbody2D* own = GetComponent<Rigidbody2D>();
    if (own == nullptr || own->dying_) {
        if (!reportedMissingBody_)
            Log::Error("WheelJoint2D on '" + name() + "' needs a Rigidbody2D on its object");
        // Creation can be tried repeatedly, so the flag keeps the same error from filling the log.
        reportedMissingBody_ = true;
        return false;
    }
    Rigidbody2D* other = connectedBody_.get();
    // Tells a reference that was never set (join to the world) from one whose body has been
    // destroyed; get() is null for both.
    bool toWorld = connectedBody_ == Ref<Rigidbody2D>();
    if (other == nullptr && !toWorld) return false;  // the connected body is gone
    if (other != nullptr && other->dying_) return false;
    if (other == own) {
        if (!reportedMissingBody_)
            Log::Error("WheelJoint2D on '" + name() + "' is connected to its own body");
        reportedMissingBody_ = true;
        return false;
    }
    b2Body* a = own->EnsureBody();
    b2Body* b = other != nullptr ? other->EnsureBody() : sys.groundBody();

    // Anchors from the Transforms, which is where the bodies are (or will be after the next sync).
    Transform& ta = own->transform();
    Vec2 anchorWorld = transform().TransformPoint(anchor_).xy();
    Vec2 aPos = ta.position().xy();
    float aRot = ta.rotation();
    Vec2 bPos, connectedWorld;
    float bRot = 0;
    if (other != nullptr) {
        Transform& tb = other->transform();
        bPos = tb.position().xy();
        bRot = tb.rotation();
        // Both anchors now name the same world point, so the suspension starts with zero travel at
        // the present pose. This is redone at each creation while the option is on.
        if (autoConfigureConnectedAnchor_) connectedAnchor_ = tb.InverseTransformPoint(anchorWorld).xy();
        connectedWorld = tb.TransformPoint(connectedAnchor_).xy();
    } else {
        if (autoConfigureConnectedAnchor_) connectedAnchor_ = anchorWorld;
        connectedWorld = connectedAnchor_;
    }
    if (!Finite(anchorWorld) || !Finite(connectedWorld) || !Finite(aPos) || !Finite(bPos) ||
        !std::isfinite(angle_)) {
        Log::Warning("WheelJoint2D on '" + name() +
                     "': an anchor or the angle is not a number; no joint made");
        return false;
    }
    b2WheelJointDef def;
    def.bodyA = a;
    def.bodyB = b;
    def.collideConnected = enableCollision_;
    // Box2D bodies have no scale, so the anchors go through world space. On an object at the
    // origin with scale 2 and no rotation, anchor (1, 0) becomes body point (2, 0).
    def.localAnchorA = B(physics::ToBodySpace(anchorWorld, aPos, aRot));
    def.localAnchorB = B(physics::ToBodySpace(connectedWorld, bPos, bRot));
    // The default angle of 90 gives (0, 1), the body's own up; the axis then turns with the body.
    def.localAxisA = B(Vec2{std::cos(angle_ * kDeg2Rad), std::sin(angle_ * kDeg2Rad)});
    def.enableMotor = useMotor_;
    def.motorSpeed = std::isfinite(motorSpeed_) ? ToBox2DSpeed(motorSpeed_) : 0.0f;
    def.maxMotorTorque = std::isfinite(maxMotorTorque_) ? std::max(maxMotorTorque_, 0.0f) : 0.0f;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    joint_ = static_cast<b2WheelJoint*>(sys.world().CreateJoint(&def));
    // Must be stored before ApplySpring, which finds the joint through LiveJoint and would
    // otherwise return without setting the spring.
    worldGeneration_ = sys.generation();
    ApplySpring();
    return true;
}

void WheelJoint2D::DestroyJoint() {
    if (b2WheelJoint* j = LiveJoint()) PhysicsSystem::Instance().world().DestroyJoint(j);
    joint_ = nullptr;
}

// Box2D cannot change a joint's bodies, anchors or axis once made, so setters for those rebuild
// it. On an inactive component this leaves no joint, and the stored fields take effect at the next
// OnEnable.
void WheelJoint2D::Recreate() {
    DestroyJoint();
    TryCreate();
}

void WheelJoint2D::ApplyMotor() {
    b2WheelJoint* j = LiveJoint();
    if (j == nullptr) return;
    j->EnableMotor(useMotor_);
    j->SetMotorSpeed(ToBox2DSpeed(motorSpeed_));
    j->SetMaxMotorTorque(std::max(maxMotorTorque_, 0.0f));
    // Sleeping bodies are not solved, so a parked car would ignore its motor unless woken.
    if (useMotor_) {
        j->GetBodyA()->SetAwake(true);
        j->GetBodyB()->SetAwake(true);
    }
}

void WheelJoint2D::ApplySpring() {
    b2WheelJoint* j = LiveJoint();
    if (j == nullptr) return;
    if (std::isfinite(frequency_) && frequency_ > 0) {
        // Worked out from the present masses: a parked (kinematic) car that starts driving gets its spring.
        float stiffness = 0, damping = 0;
        float ratio = std::isfinite(dampingRatio_) ? std::max(dampingRatio_, 0.0f) : 0.0f;
        // Box2D uses the reduced mass of the pair. Two bodies of mass 1 give 0.5; at 2 Hz and
        // ratio 0.7 the stiffness is about 79 and the damping about 8.8.
        b2LinearStiffness(stiffness, damping, frequency_, ratio, j->GetBodyA(), j->GetBodyB());
        j->SetStiffness(stiffness);
        j->SetDamping(damping);
        if (j->IsLimitEnabled()) j->EnableLimit(false);
    } else {
        // Zero stiffness alone would let the wheel slide freely, so travel is locked with limits
        // of 0 to 0. The spring branch lifts that limit again, or the spring could not move.
        j->SetStiffness(0);
        j->SetDamping(0);
        if (!j->IsLimitEnabled()) {
            j->SetLimits(0, 0);
            j->EnableLimit(true);
        }
    }
}

void WheelJoint2D::SetConnectedBody(Rigidbody2D* body) {
    connectedBody_ = body;
    Recreate();
}

void WheelJoint2D::SetAnchor(Vec2 anchor) {
    if (!Finite(anchor)) return;
    anchor_ = anchor;
    Recreate();
}

void WheelJoint2D::SetConnectedAnchor(Vec2 anchor) {
    if (!Finite(anchor)) return;
    connectedAnchor_ = anchor;
    autoConfigureConnectedAnchor_ = false;
    Recreate();
}

void WheelJoint2D::SetAutoConfigureConnectedAnchor(bool on) {
    autoConfigureConnectedAnchor_ = on;
    Recreate();
}

void WheelJoint2D::SetUseMotor(bool on) {
    useMotor_ = on;
    ApplyMotor();
}

void WheelJoint2D::SetMotor(JointMotor2D motor) {
    // A bad value rejects the whole motor, leaving the previous speed, torque and on/off state as
    // they were.
    if (!std::isfinite(motor.motorSpeed) || !std::isfinite(motor.maxMotorTorque)) {
        Log::Warning("WheelJoint2D on '" + name() + "': ignoring a motor that is not a number");
        return;
    }
    motorSpeed_ = motor.motorSpeed;
    maxMotorTorque_ = std::max(motor.maxMotorTorque, 0.0f);
    useMotor_ = true;
    ApplyMotor();
}

void WheelJoint2D::SetFrequency(float hertz) {
    if (!std::isfinite(hertz)) return;
    frequency_ = std::max(hertz, 0.0f);
    ApplySpring();
}

void WheelJoint2D::SetDampingRatio(float ratio) {
    if (!std::isfinite(ratio)) return;
    dampingRatio_ = std::max(ratio, 0.0f);
    ApplySpring();
}

void WheelJoint2D::SetAngle(float degrees) {
    if (!std::isfinite(degrees)) return;
    angle_ = degrees;
    Recreate();
}

float WheelJoint2D::jointSpeed() const {
    b2WheelJoint* j = LiveJoint();
    // Undoes the sign flip of ToBox2DSpeed, so a wheel that keeps up with its motor reports
    // motorSpeed.
    return j != nullptr ? -j->GetJointAngularSpeed() * kRad2Deg : 0.0f;
}

float WheelJoint2D::jointTranslation() const {
    b2WheelJoint* j = LiveJoint();
    return j != nullptr ? j->GetJointTranslation() : 0.0f;
}

bool WheelJoint2D::isConnected() const {
    return LiveJoint() != nullptr;
}

}  // namespace engine

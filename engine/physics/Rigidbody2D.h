#pragma once
// A 2D rigid body. Colliders on its object and on child objects without a body of their own attach to it.
// While the body simulates it owns its Transform's world position and z rotation: the engine writes them
// after every physics step; a Transform moved by code teleports the body before the next step.
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/object/Component.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/serialize/Fields.h"

class b2Body;

namespace engine {

class Collider2D;

class Rigidbody2D : public Component {
public:
    Rigidbody2D();
    ~Rigidbody2D() override;
    static void Describe(Fields<Rigidbody2D>& f);

    RigidbodyType2D bodyType() const { return bodyType_; }
    void SetBodyType(RigidbodyType2D type);
    bool isKinematic() const { return bodyType_ == RigidbodyType2D::Kinematic; }
    // true: kinematic; false: dynamic.
    void SetIsKinematic(bool kinematic);
    // A body that does not simulate takes part in nothing: no motion, contacts or queries.
    bool simulated() const { return simulated_; }
    void SetSimulated(bool on);
    float gravityScale() const { return gravityScale_; }
    void SetGravityScale(float scale);
    float linearDrag() const { return linearDrag_; }
    void SetLinearDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    bool freezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool freeze);

    // With useAutoMass the mass is the colliders' density times area; otherwise it is the set mass (default
    // 1) and the colliders only give the shape of the inertia and the centre of mass.
    bool useAutoMass() const { return useAutoMass_; }
    void SetUseAutoMass(bool on);
    float mass() const;
    void SetMass(float mass);
    // Local centre of mass (body space: the object's frame without scale). Setting it keeps the mass and
    // moves the inertia by the parallel axis; it stays until ResetCenterOfMass.
    Vec2 centerOfMass() const;
    void SetCenterOfMass(Vec2 local);
    void ResetCenterOfMass();
    Vec2 worldCenterOfMass() const;
    // Rotational inertia about the centre of mass.
    float inertia() const;

    Vec2 velocity() const;
    void SetVelocity(Vec2 v);
    // Degrees per second, counter-clockwise positive.
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);

    // World position of the body's origin and its rotation in degrees.
    Vec2 position() const;
    float rotation() const;
    // Moves the body to `position` during the next physics step (through velocity, so it pushes what is in
    // the way); the last call before a step wins. A static body is placed at once.
    void MovePosition(Vec2 position);
    void MoveRotation(float degrees);

    void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddForceAtPosition(Vec2 force, Vec2 worldPosition, ForceMode2D mode = ForceMode2D::Force);
    // Newton metres (Force) or newton metre seconds (Impulse).
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
    void WakeUp();
    void Sleep();
    bool IsAwake() const;
    bool IsSleeping() const { return !IsAwake(); }

    // Colliders attached to this body, in the order they attached.
    std::vector<Collider2D*> attachedColliders() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsSystem;
    friend class Collider2D;
    friend class WheelJoint2D;

    // The Box2D body, made on first need (a collider or joint may ask before this component is enabled).
    b2Body* EnsureBody();
    b2Body* LiveBody() const;
    void DestroyBody();
    void ApplyMass();
    void RefreshEnabled();
    void ClaimColliders();
    void AddCollider(Collider2D* c);
    void RemoveCollider(Collider2D* c);
    void TeleportToTransform();
    void RememberTransform();

    // Serialised fields.
    RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
    bool simulated_ = true;
    float gravityScale_ = 1;
    float mass_ = 1;
    float linearDrag_ = 0;
    float angularDrag_ = 0.05f;
    bool freezeRotation_ = false;
    bool useAutoMass_ = false;

    b2Body* body_ = nullptr;
    uint64_t worldGeneration_ = 0;
    bool dying_ = false;
    std::vector<Ref<Collider2D>> colliders_;
    bool customCenter_ = false;
    Vec2 customCenterOfMass_;
    // Mass as applied (also for non-dynamic bodies, which Box2D gives no mass).
    float appliedMass_ = 1;
    Vec2 appliedCenter_;
    float appliedInertia_ = 0;
    std::optional<Vec2> movePosition_;
    std::optional<float> moveRotation_;
    Vec2 velocityBeforeMove_;
    float angularVelocityBeforeMove_ = 0;
    bool moving_ = false;
    bool active_ = false;  // between OnEnable and OnDisable
    bool reportedBadTransform_ = false;
    // The Transform as last synced, to tell a move by code from our own write.
    Vec2 syncedPosition_;
    float syncedRotation_ = 0;
};

}  // namespace engine

/*
 * Ties a component to a Box2D body: settings are kept in fields, so they outlive the body, and
 * setters pass them on when a body exists. EnsureBody creates the body from those fields, and
 * LiveBody guards access to it so that one from a replaced world is not used. ApplyMass works out
 * mass, centre and inertia from the attached colliders and overrides what Box2D computed, so it
 * has to run again after calls that make Box2D reset its mass data. The synced position and
 * rotation remember the Transform last matched to the body, which is how position() and rotation()
 * notice a move made by code.
 */
#include "engine/physics/Rigidbody2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/object/Object.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsMath.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

using physics::B;
using physics::Finite;
using physics::V;

namespace {

b2BodyType ToB2(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Kinematic:
            return b2_kinematicBody;
        case RigidbodyType2D::Static:
            return b2_staticBody;
        case RigidbodyType2D::Dynamic:
            break;
    }
    return b2_dynamicBody;
}

// The smallest stroke thickness used for the mass of a shape without area.
constexpr float kMinMassRadius = 0.025f;

struct MassPiece {
    float mass;
    b2Vec2 center;
    float inertia;  // about its own centre
};

// A polyline as rectangles of width 2r along each segment, with a half disc at each end.
void PolylineMass(const std::vector<Vec2>& pts, float r, float density, std::vector<MassPiece>& out) {
    // With r 0.5, density 1 and one segment of length 2, the rectangle has mass 2 and inertia 2 *
    // (4 + 1) / 12, about 0.83, and each cap adds about 0.39. Fewer than two points or no density
    // adds nothing.
    if (pts.size() < 2 || density <= 0) return;
    r = std::max(r, kMinMassRadius);
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        Vec2 a = pts[i], b = pts[i + 1];
        float len = Vec2::Distance(a, b);
        // Repeated points give no rectangle, but the end caps below are still added, so a fully
        // collapsed line keeps some mass.
        if (len <= 0) continue;
        float m = density * 2 * r * len;
        out.push_back({m, B((a + b) * 0.5f), m * (len * len + 4 * r * r) / 12.0f});
    }
    // Each cap's mass is placed at the end point itself, and its inertia is taken about that
    // point.
    float cap = density * kPi * r * r * 0.5f;
    out.push_back({cap, B(pts.front()), cap * r * r * 0.5f});
    out.push_back({cap, B(pts.back()), cap * r * r * 0.5f});
}

}  // namespace

Rigidbody2D::Rigidbody2D() = default;

Rigidbody2D::~Rigidbody2D() {
    DestroyBody();
}

// Loading only fills the fields; no Box2D body is touched here, and EnsureBody reads them when it
// creates one. The body type must be a JSON integer from 0 to 2 or an exact, case-sensitive name;
// a value such as 1.0 is rejected.
void Rigidbody2D::Describe(Fields<Rigidbody2D>& f) {
    f.Custom("bodyType",
             [](Rigidbody2D& rb, const Json& j, LoadContext&) {
                 if (j.is_number_integer()) {
                     int v = j.get<int>();
                     if (v < 0 || v > 2)
                         throw FieldError("expected 0 (Dynamic), 1 (Kinematic) or 2 (Static)");
                     rb.bodyType_ = static_cast<RigidbodyType2D>(v);
                     return;
                 }
                 if (j.is_string()) {
                     auto s = j.get<std::string>();
                     if (s == "Dynamic") {
                         rb.bodyType_ = RigidbodyType2D::Dynamic;
                     } else if (s == "Kinematic") {
                         rb.bodyType_ = RigidbodyType2D::Kinematic;
                     } else if (s == "Static") {
                         rb.bodyType_ = RigidbodyType2D::Static;
                     } else {
                         throw FieldError("unknown body type '" + s + "'");
                     }
                     return;
                 }
                 throw FieldError("expected 0, 1, 2 or \"Dynamic\", \"Kinematic\", \"Static\"");
             })
        .Add("simulated", &Rigidbody2D::simulated_)
        .Add("gravityScale", &Rigidbody2D::gravityScale_)
        .Add("mass", &Rigidbody2D::mass_)
        .Add("linearDrag", &Rigidbody2D::linearDrag_)
        .Add("angularDrag", &Rigidbody2D::angularDrag_)
        .Add("freezeRotation", &Rigidbody2D::freezeRotation_)
        .Add("useAutoMass", &Rigidbody2D::useAutoMass_);
}

void Rigidbody2D::Awake() {
    PhysicsSystem::Install();
}

// The order matters: active_ is read by RefreshEnabled, and the later steps do nothing without a
// live body. The teleport is for a body kept from an earlier enable, whose Transform may have
// moved meanwhile; a new body already starts there.
void Rigidbody2D::OnEnable() {
    active_ = true;
    EnsureBody();
    TeleportToTransform();
    RefreshEnabled();
    ClaimColliders();
}

// The body stays in the world, only disabled, so its colliders remain attached. Pending moves are
// dropped so that they do not fire after a later enable.
void Rigidbody2D::OnDisable() {
    active_ = false;
    movePosition_.reset();
    moveRotation_.reset();
    RefreshEnabled();
}

void Rigidbody2D::OnDestroy() {
    dying_ = true;
    DestroyBody();
}

// The pointer alone is not enough: once the world is replaced, body_ dangles although it is not
// null. A body made in generation 1 counts as absent as soon as the system reports 2.
b2Body* Rigidbody2D::LiveBody() const {
    return body_ != nullptr && worldGeneration_ == PhysicsSystem::Instance().generation() ? body_ : nullptr;
}

// Returns the current body or builds one. A leftover pointer from an older world is forgotten
// rather than destroyed, and the collider list goes with it, since those attachments belonged to
// the old body.
b2Body* Rigidbody2D::EnsureBody() {
    if (b2Body* b = LiveBody()) return b;
    auto& sys = PhysicsSystem::Get();
    body_ = nullptr;
    colliders_.clear();
    Transform& t = transform();
    Vec2 p = t.position().xy();
    float rot = t.rotation();
    if (!Finite(p) || !std::isfinite(rot)) {
        Log::Warning("Rigidbody2D on '" + name() +
                     "': its Transform is not a number; the body starts at the origin");
        p = {};
        rot = 0;
    }
    b2BodyDef def;
    def.type = ToB2(bodyType_);
    def.position = B(p);
    def.angle = rot * kDeg2Rad;
    // The second test lets a body created before OnEnable has set active_ start out enabled.
    def.enabled = simulated_ && (active_ || isActiveAndEnabled());
    // Loaded fields have not passed through the setters' checks, so bad values are replaced here:
    // a non-finite gravity scale becomes 1, and a non-finite or negative drag becomes 0.
    def.gravityScale = std::isfinite(gravityScale_) ? gravityScale_ : 1.0f;
    def.linearDamping = std::isfinite(linearDrag_) ? std::max(linearDrag_, 0.0f) : 0.0f;
    def.angularDamping = std::isfinite(angularDrag_) ? std::max(angularDrag_, 0.0f) : 0.0f;
    def.fixedRotation = freezeRotation_;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    body_ = sys.world().CreateBody(&def);
    worldGeneration_ = sys.generation();
    syncedPosition_ = p;
    syncedRotation_ = rot;
    sys.AddBody(this);
    // No colliders are listed yet, so this gives the chosen mass, or 1 with auto mass, and no
    // inertia.
    ApplyMass();
    return body_;
}

// May run twice, from OnDestroy and then the destructor; the second call finds body_ null and
// returns. For a body of an older world only the bookkeeping is cleared.
void Rigidbody2D::DestroyBody() {
    if (body_ == nullptr) return;
    b2Body* b = LiveBody();
    body_ = nullptr;
    if (b != nullptr) {
        auto& sys = PhysicsSystem::Instance();
        body_ = b;  // colliders detach from it first
        bool wasDying = dying_;
        // While this is set ApplyMass returns early, so mass is not recomputed for a body about to
        // go. The list is copied because RemoveCollider erases from colliders_, which would break
        // a loop running over it.
        dying_ = true;
        auto cols = colliders_;
        for (auto& r : cols)
            if (Collider2D* c = r.get()) c->Detach(true);
        dying_ = wasDying;
        body_ = nullptr;
        sys.RemoveBody(this);
        sys.world().DestroyBody(b);
    }
    colliders_.clear();
}

void Rigidbody2D::RefreshEnabled() {
    b2Body* b = LiveBody();
    if (b == nullptr) return;
    bool on = simulated_ && active_;
    if (b->IsEnabled() != on) b->SetEnabled(on);
}

// Moves the body without changing its velocity. If the Transform is not finite, the body and the
// synced values stay as they were.
void Rigidbody2D::TeleportToTransform() {
    b2Body* b = LiveBody();
    if (b == nullptr) return;
    Vec2 p = transform().position().xy();
    float rot = transform().rotation();
    if (!Finite(p) || !std::isfinite(rot)) return;
    b->SetTransform(B(p), rot * kDeg2Rad);
    syncedPosition_ = p;
    syncedRotation_ = rot;
}

void Rigidbody2D::ClaimColliders() {
    // Colliders below that were made before this body (static, or on a body further up) move to it.
    b2Body* b = LiveBody();
    if (b == nullptr) return;
    for (Collider2D* c : gameObject().GetComponentsInChildren<Collider2D>(false)) {
        // Skips colliders that have no body yet, are already on this one, or are inactive.
        // FindBody then decides ownership, so a collider that belongs to another Rigidbody2D is
        // left there.
        if (c->body_ == nullptr || c->body_ == b || !c->active_) continue;
        if (c->FindBody() == this) c->Build();
    }
}

void Rigidbody2D::AddCollider(Collider2D* c) {
    Ref<Collider2D> ref(c);
    if (std::find(colliders_.begin(), colliders_.end(), ref) == colliders_.end()) colliders_.push_back(ref);
}

void Rigidbody2D::RemoveCollider(Collider2D* c) {
    Ref<Collider2D> ref(c);
    colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), ref), colliders_.end());
}

std::vector<Collider2D*> Rigidbody2D::attachedColliders() const {
    std::vector<Collider2D*> out;
    for (auto& r : colliders_)
        if (Collider2D* c = r.get()) out.push_back(c);
    return out;
}

// Sums the collider pieces, scales the result to the chosen mass, applies a custom centre and
// hands the outcome to Box2D. Call it after a change to any of these inputs.
void Rigidbody2D::ApplyMass() {
    b2Body* b = LiveBody();
    if (b == nullptr || dying_) return;
    std::vector<MassPiece> pieces;
    for (auto& r : colliders_) {
        Collider2D* c = r.get();
        if (c == nullptr) continue;
        float density = std::isfinite(c->density_) ? std::max(c->density_, 0.0f) : 0.0f;
        for (b2Fixture* f : c->fixtures_) {
            auto type = f->GetShape()->GetType();
            // Edge and chain shapes have no area, so Box2D gives them no mass; outlines are
            // weighed through massChain_ below.
            if (type != b2Shape::e_circle && type != b2Shape::e_polygon) continue;
            b2MassData md;
            f->GetShape()->ComputeMass(&md, density);
            // Box2D reports inertia about the body origin, so the offset part is removed. Mass 2
            // at (3, 0) with I = 19 leaves 19 - 2 * 9 = 1 about its own centre.
            if (md.mass > 0)
                pieces.push_back({md.mass, md.center, md.I - md.mass * b2Dot(md.center, md.center)});
        }
        PolylineMass(c->massChain_, c->massRadius_, density, pieces);
    }
    float total = 0;
    b2Vec2 weighted(0, 0);
    for (auto& p : pieces) {
        total += p.mass;
        weighted += p.mass * p.center;
    }
    b2Vec2 center(0, 0);
    float inertia = 0;
    if (total > 0) {
        // Masses 1 at x = 0 and 3 at x = 4 balance at x = 3, and their distances add 1 * 9 + 3 * 1
        // = 12 to the inertia.
        center = (1.0f / total) * weighted;
        for (auto& p : pieces)
            inertia += p.inertia + p.mass * b2DistanceSquared(p.center, center);
    }
    // Stays 1 when auto mass finds no shapes or the stored mass is unusable, because a dynamic
    // body needs a positive mass.
    float mass = 1;
    if (useAutoMass_) {
        mass = total > 0 ? total : 1.0f;
    } else if (std::isfinite(mass_) && mass_ > 0) {
        mass = std::max(mass_, 1e-4f);
    }
    // The colliders give the shape of the inertia; the chosen mass its size.
    inertia = total > 0 ? inertia * (mass / total) : 0;
    // Turning about a point away from the natural centre is harder: mass 2 moved by 3 units adds 2
    // * 9 = 18.
    if (customCenter_) {
        b2Vec2 cc = B(customCenterOfMass_);
        if (total > 0) inertia += mass * b2DistanceSquared(cc, center);
        center = cc;
    }
    if (inertia > 0) {
        // Box2D stores inertia about the origin and subtracts m*|c|^2 again: keep what is left clearly
        // positive.
        inertia = std::max({inertia, mass * 1e-6f, mass * b2Dot(center, center) * 1e-5f});
    }
    // Recorded before the type check, so the getters also answer for kinematic and static bodies,
    // which take no mass data.
    appliedMass_ = mass;
    appliedCenter_ = V(center);
    appliedInertia_ = freezeRotation_ ? 0 : inertia;
    if (b->GetType() != b2_dynamicBody) return;
    b2MassData md;
    md.mass = mass;
    md.center = center;
    // Shifts the inertia back to the body origin, as SetMassData expects. Zero means Box2D will
    // not let torques turn the body.
    md.I = inertia > 0 ? inertia + mass * b2Dot(center, center) : 0;
    b->SetMassData(&md);
}

// Box2D recomputes mass from the fixtures when the type changes, so ApplyMass must follow SetType.
void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    bodyType_ = type;
    if (b2Body* b = LiveBody(); b != nullptr && b->GetType() != ToB2(type)) {
        b->SetType(ToB2(type));
        ApplyMass();
    }
}

// Passing false makes the body Dynamic even if it was Static before.
void Rigidbody2D::SetIsKinematic(bool kinematic) {
    SetBodyType(kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
}

void Rigidbody2D::SetSimulated(bool on) {
    if (simulated_ == on) return;
    simulated_ = on;
    // Teleport first, so the body does not re-enter the simulation at the place where it was
    // switched off.
    if (on) TeleportToTransform();
    RefreshEnabled();
}

void Rigidbody2D::SetGravityScale(float scale) {
    if (!std::isfinite(scale)) return;
    gravityScale_ = scale;
    if (b2Body* b = LiveBody()) {
        b->SetGravityScale(scale);
        // A sleeping body is not moved by gravity, so without waking it the new scale would go
        // unnoticed.
        b->SetAwake(true);
    }
}

void Rigidbody2D::SetLinearDrag(float drag) {
    if (!std::isfinite(drag)) return;
    linearDrag_ = std::max(drag, 0.0f);
    if (b2Body* b = LiveBody()) b->SetLinearDamping(linearDrag_);
}

void Rigidbody2D::SetAngularDrag(float drag) {
    if (!std::isfinite(drag)) return;
    angularDrag_ = std::max(drag, 0.0f);
    if (b2Body* b = LiveBody()) b->SetAngularDamping(angularDrag_);
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
    freezeRotation_ = freeze;
    if (b2Body* b = LiveBody()) {
        // Changing this flag makes Box2D zero the spin and reset the mass data, hence the
        // ApplyMass after it.
        b->SetFixedRotation(freeze);
        ApplyMass();
    }
}

void Rigidbody2D::SetUseAutoMass(bool on) {
    useAutoMass_ = on;
    ApplyMass();
}

// Without a live body there are no shapes to weigh, so auto mass reads as 1. The negated
// comparison also catches NaN.
float Rigidbody2D::mass() const {
    if (LiveBody() != nullptr) return appliedMass_;
    return useAutoMass_ || !(mass_ > 0) ? 1.0f : mass_;
}

// With auto mass on, the value is stored but has no effect until auto mass is turned off.
void Rigidbody2D::SetMass(float mass) {
    if (!std::isfinite(mass) || mass <= 0) {
        Log::Warning("Rigidbody2D on '" + name() + "': a mass must be a positive number; it stays " +
                     std::to_string(mass_));
        return;
    }
    mass_ = mass;
    ApplyMass();
}

Vec2 Rigidbody2D::centerOfMass() const {
    if (LiveBody() != nullptr) return appliedCenter_;
    return customCenter_ ? customCenterOfMass_ : Vec2{};
}

void Rigidbody2D::SetCenterOfMass(Vec2 local) {
    if (!Finite(local)) {
        Log::Warning("Rigidbody2D on '" + name() + "': ignoring a centre of mass that is not a number");
        return;
    }
    customCenter_ = true;
    customCenterOfMass_ = local;
    ApplyMass();
}

void Rigidbody2D::ResetCenterOfMass() {
    customCenter_ = false;
    ApplyMass();
}

Vec2 Rigidbody2D::worldCenterOfMass() const {
    if (b2Body* b = LiveBody()) return V(b->GetWorldPoint(B(appliedCenter_)));
    return position() + centerOfMass().Rotated(rotation());
}

float Rigidbody2D::inertia() const {
    return LiveBody() != nullptr ? appliedInertia_ : 0.0f;
}

Vec2 Rigidbody2D::velocity() const {
    b2Body* b = LiveBody();
    return b != nullptr ? V(b->GetLinearVelocity()) : Vec2{};
}

// The velocity is not stored in a field: without a live body the call is lost.
void Rigidbody2D::SetVelocity(Vec2 v) {
    if (!Finite(v)) {
        Log::Warning("Rigidbody2D on '" + name() + "': ignoring a velocity that is not a number");
        return;
    }
    if (b2Body* b = LiveBody()) b->SetLinearVelocity(B(v));
}

float Rigidbody2D::angularVelocity() const {
    b2Body* b = LiveBody();
    return b != nullptr ? b->GetAngularVelocity() * kRad2Deg : 0.0f;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (!std::isfinite(degreesPerSecond)) return;
    if (b2Body* b = LiveBody()) b->SetAngularVelocity(degreesPerSecond * kDeg2Rad);
}

Vec2 Rigidbody2D::position() const {
    b2Body* b = LiveBody();
    Vec2 tp = transform().position().xy();
    // A Transform moved by code since the last step is where the body is going.
    if (b == nullptr || tp != syncedPosition_) return tp;
    return V(b->GetPosition());
}

// Compared separately from the position, so code that only turned the Transform still gets the
// simulated position. Box2D does not wrap its angle, so two full turns can read as 720.
float Rigidbody2D::rotation() const {
    b2Body* b = LiveBody();
    float tr = transform().rotation();
    if (b == nullptr || tr != syncedRotation_) return tr;
    return b->GetAngle() * kRad2Deg;
}

// Only records the target; a second call before it is used replaces the first, and OnDisable
// discards it.
void Rigidbody2D::MovePosition(Vec2 position) {
    if (!Finite(position)) {
        Log::Warning("Rigidbody2D on '" + name() + "': ignoring a move to a position that is not a number");
        return;
    }
    movePosition_ = position;
}

void Rigidbody2D::MoveRotation(float degrees) {
    if (!std::isfinite(degrees)) return;
    moveRotation_ = degrees;
}

// The true argument wakes a sleeping body. Box2D ignores forces and impulses on bodies that are
// not dynamic.
void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
    if (!Finite(force)) {
        Log::Warning("Rigidbody2D on '" + name() + "': ignoring a force that is not a number");
        return;
    }
    b2Body* b = LiveBody();
    if (b == nullptr) return;
    if (mode == ForceMode2D::Impulse)
        b->ApplyLinearImpulseToCenter(B(force), true);
    else
        b->ApplyForceToCenter(B(force), true);
}

// A force whose line misses the centre of mass also spins the body, so the centre set by ApplyMass
// affects the result.
void Rigidbody2D::AddForceAtPosition(Vec2 force, Vec2 worldPosition, ForceMode2D mode) {
    if (!Finite(force) || !Finite(worldPosition)) return;
    b2Body* b = LiveBody();
    if (b == nullptr) return;
    if (mode == ForceMode2D::Impulse)
        b->ApplyLinearImpulse(B(force), B(worldPosition), true);
    else
        b->ApplyForce(B(force), B(worldPosition), true);
}

// Has no effect on the spin while the inertia is zero, as with frozen rotation or no shapes.
void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (!std::isfinite(torque)) return;
    b2Body* b = LiveBody();
    if (b == nullptr) return;
    if (mode == ForceMode2D::Impulse)
        b->ApplyAngularImpulse(torque, true);
    else
        b->ApplyTorque(torque, true);
}

void Rigidbody2D::WakeUp() {
    if (b2Body* b = LiveBody()) b->SetAwake(true);
}

// Box2D also clears the velocities and pending forces when a body is put to sleep, so WakeUp does
// not resume the old motion.
void Rigidbody2D::Sleep() {
    if (b2Body* b = LiveBody()) b->SetAwake(false);
}

bool Rigidbody2D::IsAwake() const {
    b2Body* b = LiveBody();
    return b != nullptr && b->IsAwake();
}

}  // namespace engine

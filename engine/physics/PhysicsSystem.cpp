/*
 * Runs the Box2D world behind the 2D components. A fixed step pushes changed Transforms to the
 * bodies, turns pending moves into velocities, applies joint springs, steps the world, writes
 * poses back and then calls the contact hooks. Contact callbacks only record into pairs_ and
 * touched_; DispatchContacts later compares that record with what was last reported and sends
 * enter or exit. Queries sync Transforms first, so they see moves made by code. Components are
 * held as Refs, which are tested before use because a component can go away between steps.
 */
#include "engine/physics/PhysicsSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/object/Object.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsMath.h"

namespace engine {

using physics::B;
using physics::Finite;
using physics::V;

namespace {

// The fixture's user data carries the collider pointer. Callers handle null, which means a fixture
// that belongs to no collider.
Collider2D* ColliderOf(const b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

// Keeps the table index and the shift in LayersCollide within 0..31: layer 40 collides as layer 0.
// Queries differ, as Accepts turns such a collider down.
int SafeLayer(int layer) {
    return layer >= 0 && layer < 32 ? layer : 0;
}

// Physics state is the main thread's; a registration is always of a live component.
template <class T>
void CheckRegistration(const T* item) {
    PENROAD_ASSERT(MainThread::IsMainThread(), "a physics registration is made off the main thread");
    PENROAD_ASSERT(item != nullptr, "a physics registration names no component");
}

// The Add methods refuse duplicates, so removing the first match is enough. An item that is not in
// the list is ignored.
template <class T>
void Erase(std::vector<Ref<T>>& list, T* item) {
    CheckRegistration(item);
    Ref<T> ref(item);
    auto it = std::find(list.begin(), list.end(), ref);
    if (it != list.end()) list.erase(it);
}

template <class T>
void Compact(std::vector<Ref<T>>& list) {
    list.erase(std::remove_if(list.begin(), list.end(), [](const Ref<T>& r) { return !r; }), list.end());
}

}  // namespace

// Core-shape distance from a point to a fixture's child, plus the rounding that counts as part of the shape.
bool PhysicsSystem::PointInFixture(const b2Fixture& f, int32 child, b2Vec2 point, float radius) {
    const b2Shape* shape = f.GetShape();
    if (shape->GetType() == b2Shape::e_polygon && radius <= 0) return f.TestPoint(point);
    // The probe is a bare point and useRadii is off, so b2Distance measures to the core shape: the
    // centre of a circle, the segment of an edge. The rounding is then added by hand.
    b2CircleShape probe;
    probe.m_radius = 0;
    b2DistanceInput in;
    in.proxyA.Set(&probe, 0);
    in.proxyB.Set(shape, child);
    in.transformA.Set(point, 0);
    in.transformB = f.GetBody()->GetTransform();
    in.useRadii = false;
    b2SimplexCache cache;
    cache.count = 0;
    b2DistanceOutput out;
    b2Distance(&out, &cache, &in);
    // A plain polygon also has a radius, Box2D's thin b2_polygonRadius skin, which does not count
    // as shape. The factor 1.001 keeps float error from taking that skin for real rounding.
    float rounding = 0;
    if (shape->GetType() == b2Shape::e_circle || shape->GetType() == b2Shape::e_edge) {
        rounding = shape->m_radius;
    } else if (shape->m_radius > b2_polygonRadius * 1.001f) {
        rounding = shape->m_radius;  // a rounded box
    }
    // A circle of radius 0.5 whose centre is 0.7 away is hit by a query of radius 0.3, since 0.7
    // is within 0.3 + 0.5.
    return out.distance <= radius + rounding;
}

// One object fills all three Box2D callback roles and hands each call to the system. The world
// keeps raw pointers to it, so it has to live as long as that world.
class PhysicsSystem::Listener final : public b2ContactListener,
                                      public b2ContactFilter,
                                      public b2DestructionListener {
public:
    explicit Listener(PhysicsSystem& s) : s_(s) {}
    void BeginContact(b2Contact* c) override { s_.OnBeginContact(c); }
    void EndContact(b2Contact* c) override { s_.OnEndContact(c); }
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override { return s_.FixturesCollide(a, b); }
    // Box2D says goodbye to joints and fixtures that die along with their body, not to those
    // destroyed by an explicit call.
    void SayGoodbye(b2Joint* j) override { s_.OnJointGone(j); }
    void SayGoodbye(b2Fixture* f) override { s_.OnFixtureGone(f); }

private:
    PhysicsSystem& s_;
};

PhysicsSystem::PhysicsSystem() {
    FreshWorld();
}

PhysicsSystem& PhysicsSystem::Instance() {
    static PhysicsSystem* s = new PhysicsSystem();  // lives to process exit, like the World
    return *s;
}

PhysicsSystem& PhysicsSystem::Get() {
    Install();
    return Instance();
}

void PhysicsSystem::Install() {
    PhysicsSystem& s = Instance();
    // Membership in the engine's system list is the mark of being installed. Once the system has
    // been dropped from that list, the next call starts over with an empty world.
    if (Engine::HasSystem(&s)) return;
    s.FreshWorld();
    Engine::AddSystem(&s);
}

// Drops everything tied to the old world and restores the default settings, including gravity,
// layer matrix and query flags.
void PhysicsSystem::FreshWorld() {
    pairs_.clear();
    touched_.clear();
    bodies_.clear();
    colliders_.clear();
    dirty_.clear();
    joints_.clear();
    ground_ = nullptr;
    // The old world goes before its listener is replaced, because it still points to that
    // listener.
    world_.reset();
    listener_ = std::make_unique<Listener>(*this);
    gravity_ = {0, -9.81f};
    world_ = std::make_unique<b2World>(B(gravity_));
    world_->SetContactListener(listener_.get());
    world_->SetContactFilter(listener_.get());
    world_->SetDestructionListener(listener_.get());
    collideMask_.fill(0xFFFFFFFFu);
    queriesHitTriggers = true;
    queriesStartInColliders = true;
    // Box2D pointers held by components die with the old world. A new number lets them be told
    // apart from those made in the current one.
    ++generation_;
}

void PhysicsSystem::OnShutdown() {
    FreshWorld();
}

b2Body* PhysicsSystem::groundBody() {
    // Made on first use. FreshWorld clears the pointer, since the body dies with its world.
    if (ground_ == nullptr) {
        b2BodyDef def;
        def.type = b2_staticBody;
        ground_ = world_->CreateBody(&def);
    }
    return ground_;
}

void PhysicsSystem::SetGravity(Vec2 g) {
    if (!Finite(g)) {
        Log::Warning("Physics2D.SetGravity: ignoring a gravity that is not a number");
        return;
    }
    gravity_ = g;
    world_->SetGravity(B(g));
    // Box2D does not apply gravity to sleeping bodies, so a resting body would ignore the change
    // until something else woke it.
    for (b2Body* b = world_->GetBodyList(); b != nullptr; b = b->GetNext())
        b->SetAwake(true);
}

void PhysicsSystem::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) {
        Log::Error("Physics2D.IgnoreLayerCollision: layers must be 0..31, got " + std::to_string(a) +
                   " and " + std::to_string(b));
        return;
    }
    // Both rows are written because LayersCollide reads just the row of its first layer. Ignoring
    // 3 and 5 clears bit 5 in row 3 and bit 3 in row 5.
    auto set = [&](int x, int y) {
        if (ignore)
            collideMask_[static_cast<size_t>(x)] &= ~(1u << y);
        else
            collideMask_[static_cast<size_t>(x)] |= 1u << y;
    };
    set(a, b);
    set(b, a);
    // Existing contacts between the two layers are looked at again in the next step.
    for (auto& r : colliders_) {
        Collider2D* c = r.get();
        if (c == nullptr || (c->layer_ != a && c->layer_ != b)) continue;
        for (b2Fixture* f : c->fixtures_)
            f->Refilter();
    }
}

bool PhysicsSystem::GetIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return false;
    return !LayersCollide(a, b);
}

bool PhysicsSystem::LayersCollide(int a, int b) const {
    return (collideMask_[static_cast<size_t>(SafeLayer(a))] >> SafeLayer(b) & 1u) != 0;
}

// Takes the place of Box2D's default filter, so category bits and group indices on fixtures have
// no say. A fixture without a collider collides with everything.
bool PhysicsSystem::FixturesCollide(b2Fixture* a, b2Fixture* b) const {
    const Collider2D* ca = ColliderOf(a);
    const Collider2D* cb = ColliderOf(b);
    if (ca == nullptr || cb == nullptr) return true;
    return LayersCollide(ca->layer_, cb->layer_);
}

void PhysicsSystem::AddBody(Rigidbody2D* body) {
    CheckRegistration(body);
    Ref<Rigidbody2D> ref(body);
    // A second entry would make the step handle the same body twice.
    if (std::find(bodies_.begin(), bodies_.end(), ref) == bodies_.end()) bodies_.push_back(ref);
}
void PhysicsSystem::RemoveBody(Rigidbody2D* body) {
    Erase(bodies_, body);
}
void PhysicsSystem::AddCollider(Collider2D* collider) {
    CheckRegistration(collider);
    Ref<Collider2D> ref(collider);
    if (std::find(colliders_.begin(), colliders_.end(), ref) == colliders_.end()) colliders_.push_back(ref);
}
void PhysicsSystem::RemoveCollider(Collider2D* collider) {
    Erase(colliders_, collider);
}
// Queues the collider for a rebuild at the next SyncTransforms; it must still be active by then.
void PhysicsSystem::MarkDirty(Collider2D* collider) {
    CheckRegistration(collider);
    Ref<Collider2D> ref(collider);
    if (std::find(dirty_.begin(), dirty_.end(), ref) == dirty_.end()) dirty_.push_back(ref);
}
void PhysicsSystem::AddJoint(WheelJoint2D* joint) {
    CheckRegistration(joint);
    Ref<WheelJoint2D> ref(joint);
    if (std::find(joints_.begin(), joints_.end(), ref) == joints_.end()) joints_.push_back(ref);
}
void PhysicsSystem::RemoveJoint(WheelJoint2D* joint) {
    Erase(joints_, joint);
}

void PhysicsSystem::SyncTransforms() {
    // The world is locked during its step and does not allow bodies to be moved or created.
    if (stepping_) return;
    // Colliders whose body went away attach to the next one up (or become static).
    if (!dirty_.empty()) {
        // The list is moved out first, so a collider marked dirty during a Build lands in a new
        // list and not in the one being walked.
        auto dirty = std::move(dirty_);
        dirty_.clear();
        for (auto& r : dirty)
            if (Collider2D* c = r.get(); c != nullptr && c->active_) c->Build();
    }
    // A joint without a live Box2D joint is tried again on each sync. The index loop stays valid
    // should the list grow meanwhile.
    for (size_t i = 0; i < joints_.size(); ++i)
        if (WheelJoint2D* j = joints_[i].get(); j != nullptr && j->LiveJoint() == nullptr) j->TryCreate();

    bool dead = false;
    for (auto& r : bodies_) {
        Rigidbody2D* rb = r.get();
        b2Body* b = rb != nullptr ? rb->LiveBody() : nullptr;
        if (b == nullptr) {
            // Only an entry whose component is gone calls for compacting; a component that merely
            // has no live body right now keeps its place.
            dead = dead || rb == nullptr;
            continue;
        }
        Transform& t = rb->transform();
        Vec2 p = t.position().xy();
        float rot = t.rotation();
        // The exact comparison works because WriteBack stores the pose it wrote. A mismatch
        // therefore means the Transform was changed since, and a body moved by physics alone is
        // not teleported.
        if (p == rb->syncedPosition_ && rot == rb->syncedRotation_) continue;
        if (!Finite(p) || !std::isfinite(rot)) {
            // Without the flag the warning would repeat at every step and query.
            if (!rb->reportedBadTransform_) {
                Log::Warning("Rigidbody2D on '" + rb->name() +
                             "': its Transform is not a number; the body stays");
                rb->reportedBadTransform_ = true;
            }
            continue;
        }
        b->SetTransform(B(p), rot * kDeg2Rad);
        // SetTransform does not wake a sleeping body, which could then hang in the air at its new
        // place.
        b->SetAwake(true);
        rb->syncedPosition_ = p;
        rb->syncedRotation_ = rot;
    }
    if (dead) Compact(bodies_);

    dead = false;
    std::vector<Ref<Collider2D>> rescaled;
    for (size_t i = 0; i < colliders_.size(); ++i) {
        Collider2D* c = colliders_[i].get();
        if (c == nullptr) {
            dead = true;
            continue;
        }
        if (!c->Live()) continue;
        int layer = c->gameObject().layer();
        if (layer != c->layer_) {
            // FixturesCollide reads layer_, so it has to hold the new layer by the time Box2D
            // filters again.
            c->layer_ = layer;
            for (b2Fixture* f : c->fixtures_)
                f->Refilter();
        }
        Transform& t = c->transform();
        Vec3 s = t.lossyScale();
        // Fixtures have the scale built into their geometry and Box2D cannot scale them, so a new
        // scale needs a rebuild.
        if (Vec2{s.x, s.y} != c->builtScale_) {
            rescaled.emplace_back(c);  // rebuilt below: a rebuild reorders this list
            continue;
        }
        // Only a collider with its own hidden static body is moved here; the others ride on the
        // body they are attached to.
        if (c->ownBody_ == nullptr) continue;
        Vec2 p = t.position().xy();
        float rot = t.rotation();
        if (p == c->syncedPosition_ && rot == c->syncedRotation_) continue;
        if (!Finite(p) || !std::isfinite(rot)) continue;
        c->ownBody_->SetTransform(B(p), rot * kDeg2Rad);
        c->syncedPosition_ = p;
        c->syncedRotation_ = rot;
    }
    if (dead) Compact(colliders_);
    for (auto& r : rescaled)
        if (Collider2D* c = r.get()) c->Build();
}

void PhysicsSystem::OnFixedStep(float step) {
    // The moves below divide by the step.
    if (step <= 0) return;
    SyncTransforms();
    // Moves: a velocity that reaches the target in this one step.
    for (auto& r : bodies_) {
        Rigidbody2D* rb = r.get();
        if (rb == nullptr || (!rb->movePosition_ && !rb->moveRotation_)) continue;
        b2Body* b = rb->LiveBody();
        if (b == nullptr) {
            // Requests are dropped, so they do not fire much later when the body comes back.
            rb->movePosition_.reset();
            rb->moveRotation_.reset();
            continue;
        }
        // Static bodies do not move by velocity, so the target pose is set at once. A part that
        // was not requested keeps its present value.
        if (b->GetType() == b2_staticBody) {
            b2Vec2 p = rb->movePosition_ ? B(*rb->movePosition_) : b->GetPosition();
            float a = rb->moveRotation_ ? *rb->moveRotation_ * kDeg2Rad : b->GetAngle();
            b->SetTransform(p, a);
            rb->movePosition_.reset();
            rb->moveRotation_.reset();
            continue;
        }
        rb->moving_ = true;
        rb->velocityBeforeMove_ = V(b->GetLinearVelocity());
        rb->angularVelocityBeforeMove_ = b->GetAngularVelocity();
        // Going from x = 1 to x = 1.5 in a step of 0.02 gives a velocity of 25. Moving by velocity
        // instead of SetTransform lets the body push what is in its way.
        if (rb->movePosition_) b->SetLinearVelocity(B((*rb->movePosition_ - V(b->GetPosition())) / step));
        if (rb->moveRotation_) b->SetAngularVelocity((*rb->moveRotation_ * kDeg2Rad - b->GetAngle()) / step);
        b->SetAwake(true);
        rb->movePosition_.reset();
        rb->moveRotation_.reset();
    }
    // Runs after the sync, which may have just created the joint, and before the step that the
    // spring should act on.
    for (auto& r : joints_)
        if (WheelJoint2D* j = r.get()) j->ApplySpring();

    stepping_ = true;
    // 8 velocity and 3 position iterations.
    world_->Step(step, 8, 3);
    stepping_ = false;

    for (auto& r : bodies_) {
        Rigidbody2D* rb = r.get();
        if (rb == nullptr || !rb->moving_) continue;
        rb->moving_ = false;
        if (b2Body* b = rb->LiveBody()) {
            // The move velocity served this step alone. Restoring the old one also discards what
            // collisions did to it during the step.
            b->SetLinearVelocity(B(rb->velocityBeforeMove_));
            b->SetAngularVelocity(rb->angularVelocityBeforeMove_);
        }
    }
    // Poses are written before the hooks run, so hooks read Transforms that match the step just
    // made.
    WriteBack();
    DispatchContacts();
}

void PhysicsSystem::WriteBack() {
    // Parents first: a child's local values are worked out from its parent's new place.
    writeOrder_.clear();
    for (auto& r : bodies_) {
        Rigidbody2D* rb = r.get();
        b2Body* b = rb != nullptr ? rb->LiveBody() : nullptr;
        // Static bodies are not moved by the step, so their Transforms have nothing to take over.
        if (b == nullptr || !b->IsEnabled() || b->GetType() == b2_staticBody) continue;
        // A root has depth 0, its grandchild depth 2. Ancestors without a body count too.
        int depth = 0;
        for (const Transform* t = rb->transform().parent(); t != nullptr; t = t->parent())
            ++depth;
        writeOrder_.push_back({depth, rb});
    }
    std::stable_sort(writeOrder_.begin(), writeOrder_.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
    for (auto& [depth, rb] : writeOrder_) {
        // LiveBody was checked when the list was filled, so body_ can be used directly.
        b2Body* b = rb->body_;
        Transform& t = rb->transform();
        b2Vec2 p = b->GetPosition();
        // Box2D's angle keeps growing over full turns, so it is wrapped before it reaches the
        // Transform.
        float deg = WrapAngle(b->GetAngle() * kRad2Deg);
        // Without a parent, local and world values are the same, so the parent conversion is
        // skipped. Local z and the other two angles are kept.
        if (depth == 0) {
            Vec3 lp = t.localPosition();
            t.SetLocalPosition({p.x, p.y, lp.z});
            Vec3 e = t.localEulerAngles();
            t.SetLocalEulerAngles({e.x, e.y, deg});
            rb->syncedPosition_ = {p.x, p.y};
            rb->syncedRotation_ = deg;
            continue;
        }
        t.SetRotation(deg);
        t.SetPosition({p.x, p.y, t.position().z});
        // Read back rather than copied from Box2D: the trip through the parent's space can change
        // the last bits, and the next sync would take that for a move made by code.
        rb->syncedPosition_ = t.position().xy();
        rb->syncedRotation_ = t.rotation();
    }
}

// Finds or creates the record for a contact's two colliders. The lower sequence comes first, so
// both fixture orders share one record: sequences 9 and 4 give key {4, 9} with flipped set.
// Returns null if a fixture has no collider.
PhysicsSystem::PairState* PhysicsSystem::PairFor(b2Contact* contact, PairKey& key, bool& flipped) {
    Collider2D* ca = ColliderOf(contact->GetFixtureA());
    Collider2D* cb = ColliderOf(contact->GetFixtureB());
    if (ca == nullptr || cb == nullptr) return nullptr;
    flipped = ca->sequence_ > cb->sequence_;
    key = flipped ? PairKey{cb->sequence_, ca->sequence_} : PairKey{ca->sequence_, cb->sequence_};
    PairState& st = pairs_[key];
    if (!st.a) {
        st.a = flipped ? cb : ca;
        st.b = flipped ? ca : cb;
    }
    return &st;
}

void PhysicsSystem::OnBeginContact(b2Contact* contact) {
    PairKey key;
    bool flipped = false;
    PairState* st = PairFor(contact, key, flipped);
    if (st == nullptr) return;
    bool trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
    // count is the number of touching fixture pairs, as one collider can have several fixtures.
    // Two triangles of one polygon on the same floor give count 2 but a single enter. The first
    // contact starts the record afresh.
    if (st->count == 0) {
        st->trigger = trigger;
        st->contacts.clear();
        st->relativeVelocity = {};
    }
    ++st->count;
    // Points are gathered just for an enter that is still to be sent; later contacts of a reported
    // pair add none.
    bool fresh = !st->reported || st->reportedTrigger != st->trigger;
    if (fresh && !trigger && contact->GetManifold()->pointCount > 0) {
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        // Box2D's normal points from fixture A to fixture B. After the flip it points from st->a
        // to st->b.
        Vec2 normal = flipped ? -V(wm.normal) : V(wm.normal);
        b2Body* bodyA = contact->GetFixtureA()->GetBody();
        b2Body* bodyB = contact->GetFixtureB()->GetBody();
        if (st->contacts.empty()) {
            b2Vec2 at = wm.points[0];
            // Velocity of B as seen from A at the first point, taken before this contact is
            // solved, so it is the speed of impact.
            Vec2 rel =
                V(bodyB->GetLinearVelocityFromWorldPoint(at) - bodyA->GetLinearVelocityFromWorldPoint(at));
            st->relativeVelocity = flipped ? -rel : rel;
        }
        for (int i = 0; i < contact->GetManifold()->pointCount; ++i)
            st->contacts.push_back({V(wm.points[i]), normal});
    }
    // The flag keeps a key from being queued twice.
    if (!st->queued) {
        st->queued = true;
        touched_.push_back(key);
    }
}

void PhysicsSystem::OnEndContact(b2Contact* contact) {
    Collider2D* ca = ColliderOf(contact->GetFixtureA());
    Collider2D* cb = ColliderOf(contact->GetFixtureB());
    if (ca == nullptr || cb == nullptr) return;
    PairKey key = ca->sequence_ > cb->sequence_ ? PairKey{cb->sequence_, ca->sequence_}
                                                : PairKey{ca->sequence_, cb->sequence_};
    // Uses find rather than PairFor, which would create a record for a pair that has none.
    auto it = pairs_.find(key);
    if (it == pairs_.end()) return;
    PairState& st = it->second;
    if (st.count > 0) --st.count;
    if (!st.queued) {
        st.queued = true;
        touched_.push_back(key);
    }
}

void PhysicsSystem::OnJointGone(b2Joint* joint) {
    auto* w = reinterpret_cast<WheelJoint2D*>(joint->GetUserData().pointer);
    // The component may already hold a newer joint, which must not be cleared.
    if (w != nullptr && w->joint_ == joint) w->joint_ = nullptr;
}

void PhysicsSystem::OnFixtureGone(b2Fixture* fixture) {
    if (Collider2D* c = ColliderOf(fixture)) c->ForgetFixture(fixture);
}

bool PhysicsSystem::IsTouching(const Collider2D& a, const Collider2D& b) const {
    PairKey key =
        a.sequence_ > b.sequence_ ? PairKey{b.sequence_, a.sequence_} : PairKey{a.sequence_, b.sequence_};
    auto it = pairs_.find(key);
    // Reads the live count, so it can change before the matching hook has been called.
    return it != pairs_.end() && it->second.count > 0;
}

void PhysicsSystem::DispatchContacts() {
    // A nested call returns at once; the outer loop picks up whatever was queued.
    if (dispatching_) return;
    dispatching_ = true;
    // Hooks may destroy or disable colliders: that ends contacts and queues more keys, handled in this loop.
    for (size_t i = 0; i < touched_.size(); ++i) {
        // Copied, because hooks can grow touched_ and move its storage.
        PairKey key = touched_[i];
        auto it = pairs_.find(key);
        if (it == pairs_.end()) continue;
        PairState& st = it->second;
        // Cleared before the hooks run, so a change they cause can queue the pair again.
        st.queued = false;
        Ref<Collider2D> ra = st.a, rb = st.b;
        if (!ra || !rb) {
            pairs_.erase(it);  // one side is gone: its hooks cannot be given a live collider
            continue;
        }
        bool exitOld = false, enterNew = false;
        bool oldTrigger = st.reportedTrigger, newTrigger = st.trigger;
        // Compares the present state with the last report. A pair that parted and met again before
        // this point, with the same kind, sends nothing; a switch between trigger and collision
        // sends exit, then enter.
        if (st.count > 0) {
            if (!st.reported) {
                enterNew = true;
            } else if (st.reportedTrigger != st.trigger) {
                exitOld = enterNew = true;
            }
        } else if (st.reported) {
            exitOld = true;
        }
        // What the hooks need is copied out and the record is updated or erased first, since hooks
        // can change pairs_ and leave st dangling.
        Vec2 rel = st.relativeVelocity;
        std::vector<ContactPoint2D> contacts;
        if (enterNew) contacts = st.contacts;
        if (st.count > 0) {
            st.reported = true;
            st.reportedTrigger = st.trigger;
        } else {
            pairs_.erase(it);
        }
        // Stored normals run from A to B and relAB is B's velocity minus A's. A gets the normals
        // negated and B gets the velocity negated, so each side sees normals pointing towards
        // itself and the other's velocity relative to its own. Both Refs are tested again before
        // each delivery, as an earlier hook may have destroyed a collider.
        auto both = [&](bool trigger, bool enter, Vec2 relAB, const std::vector<ContactPoint2D>& pts) {
            if (Collider2D* a = ra.get(); a != nullptr && rb) {
                std::vector<ContactPoint2D> forA = pts;
                for (auto& p : forA)
                    p.normal = -p.normal;
                Deliver(*a, *rb.get(), trigger, enter, relAB, forA);
            }
            if (Collider2D* b = rb.get(); b != nullptr && ra)
                Deliver(*b, *ra.get(), trigger, enter, -relAB, pts);
        };
        if (exitOld) both(oldTrigger, false, {}, {});
        if (enterNew) both(newTrigger, true, rel, contacts);
    }
    touched_.clear();
    dispatching_ = false;
}

void PhysicsSystem::Deliver(Collider2D& self, Collider2D& other, bool trigger, bool enter,
                            Vec2 relativeVelocity, const std::vector<ContactPoint2D>& contacts) {
    Ref<Collider2D> selfRef(&self), otherRef(&other);
    std::array<Ref<Object>, 2> targets{Ref<Object>(&self.gameObject()), Ref<Object>()};
    // A collider on a child object also reports to the object that carries its body; the same
    // object is not told twice.
    if (Rigidbody2D* body = self.attachedRigidbody();
        body != nullptr && &body->gameObject() != &self.gameObject())
        targets[1] = Ref<Object>(&body->gameObject());
    if (!enter && !trigger) {
        // On exit the bodies' present velocities.
        Rigidbody2D* mine = self.attachedRigidbody();
        Rigidbody2D* theirs = other.attachedRigidbody();
        // Other minus self, as on enter. A collider without a body counts as standing still.
        relativeVelocity =
            (theirs != nullptr ? theirs->velocity() : Vec2{}) - (mine != nullptr ? mine->velocity() : Vec2{});
    }
    const char* hook = trigger ? (enter ? "OnTriggerEnter2D" : "OnTriggerExit2D")
                               : (enter ? "OnCollisionEnter2D" : "OnCollisionExit2D");
    for (auto& target : targets) {
        Object* obj = target.get();
        if (obj == nullptr || !obj->activeInHierarchy()) continue;
        // A snapshot, since a hook may add or remove components while the list is being walked.
        std::vector<Ref<Component>> receivers;
        receivers.reserve(obj->components().size());
        for (auto& c : obj->components())
            receivers.emplace_back(c.get());
        for (auto& r : receivers) {
            Component* c = r.get();
            if (c == nullptr) continue;
            Collider2D* o = otherRef.get();
            Collider2D* s = selfRef.get();
            // Once the other collider is gone, the remaining receivers are skipped. If the
            // receiving collider is gone, delivery goes on with otherCollider null.
            if (o == nullptr) return;
            if (trigger) {
                World::Get().Guard(*c, hook, [&] {
                    if (enter)
                        c->OnTriggerEnter2D(*o);
                    else
                        c->OnTriggerExit2D(*o);
                });
                continue;
            }
            // Filled anew for each receiver, because an earlier hook may have changed the bodies.
            Collision2D col;
            col.collider = o;
            col.otherCollider = s;
            col.rigidbody = o->attachedRigidbody();
            col.otherRigidbody = s != nullptr ? s->attachedRigidbody() : nullptr;
            col.gameObject = col.rigidbody != nullptr ? &col.rigidbody->gameObject() : &o->gameObject();
            col.relativeVelocity = relativeVelocity;
            col.contacts = contacts;
            World::Get().Guard(*c, hook, [&] {
                if (enter)
                    c->OnCollisionEnter2D(col);
                else
                    c->OnCollisionExit2D(col);
            });
        }
    }
}

bool PhysicsSystem::Accepts(const Collider2D& c, unsigned mask) const {
    if (!c.Live()) return false;
    if (c.isTrigger_ && !queriesHitTriggers) return false;
    int layer = c.gameObject().layer();
    if (layer < 0 || layer >= 32) return false;
    // Bit n stands for layer n: mask 5 accepts layers 0 and 2. The range check above keeps the
    // shift valid.
    return (mask >> layer & 1u) != 0;
}

namespace {
void SortBySequence(std::vector<Collider2D*>& list, uint64_t (*seq)(const Collider2D*)) {
    // A collider with several overlapping fixtures is listed several times. Sorting puts these
    // entries side by side, as unique needs, and makes the order independent of Box2D's tree.
    std::sort(list.begin(), list.end(),
              [seq](const Collider2D* a, const Collider2D* b) { return seq(a) < seq(b); });
    list.erase(std::unique(list.begin(), list.end()), list.end());
}
}  // namespace

uint64_t PhysicsSystem::SequenceOf(const Collider2D* c) {
    return c->sequence_;
}

std::vector<Collider2D*> PhysicsSystem::OverlapCircle(Vec2 center, float radius, unsigned mask) {
    std::vector<Collider2D*> out;
    if (!Finite(center) || !std::isfinite(radius)) return out;
    SyncTransforms();
    // A negative radius acts as a point query.
    radius = std::max(radius, 0.0f);
    // QueryAABB offers fixtures whose bounding boxes overlap the query box. Each still has to pass
    // the layer and trigger rules and the exact distance test; returning true keeps the search
    // going.
    struct Query final : b2QueryCallback {
        PhysicsSystem* sys;
        b2Vec2 c;
        float r;
        unsigned mask;
        std::vector<Collider2D*>* out;
        bool ReportFixture(b2Fixture* f) override {
            Collider2D* col = ColliderOf(f);
            if (col == nullptr || !sys->Accepts(*col, mask)) return true;
            // A shape such as a chain has one child per segment; the first one within reach is
            // enough.
            for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i)
                if (PointInFixture(*f, i, c, r)) {
                    out->push_back(col);
                    break;
                }
            return true;
        }
    } q;
    q.sys = this;
    q.c = B(center);
    q.r = radius;
    q.mask = mask;
    q.out = &out;
    b2AABB box;
    // The small margin keeps the box from shrinking to nothing for a point query.
    float pad = radius + 1e-4f;
    box.lowerBound = {center.x - pad, center.y - pad};
    box.upperBound = {center.x + pad, center.y + pad};
    world_->QueryAABB(&q, box);
    SortBySequence(out, &PhysicsSystem::SequenceOf);
    return out;
}

std::vector<Collider2D*> PhysicsSystem::OverlapPoint(Vec2 point, unsigned mask) {
    return OverlapCircle(point, 0, mask);
}

RaycastHit2D PhysicsSystem::Raycast(Vec2 origin, Vec2 direction, float distance, unsigned mask) {
    RaycastHit2D hit;
    if (!Finite(origin) || !Finite(direction)) return hit;
    // Lengths below about 1e-6 count as zero, as they give no usable direction.
    if (direction.SqrLength() < 1e-12f) {
        auto under = OverlapPoint(origin, mask);
        if (!under.empty()) {
            hit.collider = under.front();
            hit.point = origin;
        }
        return hit;
    }
    Vec2 dir = direction.Normalized();
    if (!(distance >= 0)) distance = 0;  // also NaN
    // Also bounds an infinite distance, which times a zero direction component would give NaN for
    // the end point.
    distance = std::min(distance, 1e6f);
    if (queriesStartInColliders) {
        auto inside = OverlapPoint(origin, mask);
        if (!inside.empty()) {
            hit.collider = inside.front();
            hit.point = origin;
            // No surface was crossed, so the normal simply points back along the ray.
            hit.normal = -dir;
            return hit;
        }
    } else {
        // The other branch syncs inside OverlapPoint.
        SyncTransforms();
    }
    if (distance <= 0) return hit;
    struct Cast final : b2RayCastCallback {
        PhysicsSystem* sys;
        unsigned mask;
        RaycastHit2D* hit;
        // Fractions along the ray run from 0 to 1, so the first accepted hit beats this start
        // value.
        float best = 2;
        float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal,
                            float fraction) override {
            Collider2D* col = ColliderOf(f);
            // -1 makes Box2D ignore this fixture and carry on with the ray unchanged.
            if (col == nullptr || !sys->Accepts(*col, mask)) return -1;
            // Equal fractions go to the lower sequence, so the result does not depend on the order
            // of the reports. hit->collider is set by then, since best can equal a fraction only
            // after a first hit.
            if (fraction < best || (fraction == best && SequenceOf(col) < SequenceOf(hit->collider))) {
                best = fraction;
                hit->collider = col;
                hit->point = V(point);
                hit->normal = V(normal);
                hit->fraction = fraction;
            }
            // Clips the ray to this hit, so Box2D can skip what lies beyond it.
            return fraction;
        }
    } cast;
    cast.sys = this;
    cast.mask = mask;
    cast.hit = &hit;
    world_->RayCast(&cast, B(origin), B(origin + dir * distance));
    // A fraction of 0.25 on a ray of 15 gives a distance of 3.75.
    if (hit.collider != nullptr) hit.distance = hit.fraction * distance;
    return hit;
}

}  // namespace engine

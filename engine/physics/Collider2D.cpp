/*
 * Turns collider components into Box2D fixtures. Build chooses a body, either that of the nearest
 * Rigidbody2D up the hierarchy or a static one of its own, and hands BuildShapes a FixtureBuilder
 * that moves points into body space, cleans them up and creates the fixtures. Setters that change
 * geometry go through ShapeChanged and rebuild everything, while friction and bounciness are
 * updated in place. Detach undoes a Build; comparing world generations keeps it from touching
 * bodies of a Box2D world that has been replaced.
 */
#include "engine/physics/Collider2D.h"

#include <algorithm>
#include <array>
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

// Twice the signed area of the triangle o, a, b: positive for a counterclockwise turn at a, zero
// when the three lie on a line.
float Cross(Vec2 o, Vec2 a, Vec2 b) {
    return Vec2::Cross(a - o, b - o);
}

// Shoelace sum over the closed ring. Counterclockwise order is positive, so a unit square gives 1
// or -1 depending on its direction.
float SignedArea(const std::vector<Vec2>& p) {
    float a = 0;
    for (size_t i = 0; i < p.size(); ++i)
        a += Vec2::Cross(p[i], p[(i + 1) % p.size()]);
    return a * 0.5f;
}

// Points closer than Box2D's weld distance count as one.
std::vector<Vec2> Weld(const std::vector<Vec2>& in, bool closed) {
    const float weld = 0.5f * b2_linearSlop;
    std::vector<Vec2> out;
    for (Vec2 p : in) {
        if (!out.empty() && (p - out.back()).SqrLength() < weld * weld) continue;
        out.push_back(p);
    }
    // In a ring the last point also neighbours the first. An outline that repeats its starting
    // point would otherwise keep an edge of zero length.
    if (closed && out.size() > 1 && (out.front() - out.back()).SqrLength() < weld * weld) out.pop_back();
    return out;
}

// Monotone chain: after sorting, the first loop builds the lower side from left to right and the
// second the upper side back again. The <= 0 test also drops points on a straight edge, and the
// result runs counterclockwise. Fewer than three points come back merely sorted.
std::vector<Vec2> ConvexHull(std::vector<Vec2> p) {
    std::sort(p.begin(), p.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    if (p.size() < 3) return p;
    std::vector<Vec2> h(2 * p.size());
    size_t k = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && Cross(h[k - 2], h[k - 1], p[i]) <= 0)
            --k;
        h[k++] = p[i];
    }
    // t stops the upper pass from popping points of the finished lower chain.
    for (size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && Cross(h[k - 2], h[k - 1], p[i - 1]) <= 0)
            --k;
        h[k++] = p[i - 1];
    }
    // The walk ends on the point it started from, so the repeated last entry is cut off.
    h.resize(k - 1);
    return h;
}

// Requires the corners to turn the same way, in either direction. Nearly straight corners are
// ignored, and an outline made of nothing else is refused because no sign was ever set.
bool IsConvex(const std::vector<Vec2>& p) {
    if (p.size() < 3) return false;
    int sign = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        float c = Cross(p[i], p[(i + 1) % p.size()], p[(i + 2) % p.size()]);
        if (std::fabs(c) < 1e-9f) continue;
        int s = c > 0 ? 1 : -1;
        if (sign == 0) sign = s;
        if (s != sign) return false;
    }
    return sign != 0;
}

// Expects a, b, c counterclockwise. Points on the border count as inside.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

// Ear clipping of a simple polygon; false when it is not simple enough to cut.
bool Triangulate(std::vector<Vec2> p, std::vector<std::array<Vec2, 3>>& out) {
    // Both the corner test and InTriangle below assume counterclockwise order.
    if (SignedArea(p) < 0) std::reverse(p.begin(), p.end());
    std::vector<size_t> idx(p.size());
    for (size_t i = 0; i < idx.size(); ++i)
        idx[i] = i;
    size_t guard = 0;
    while (idx.size() > 3 && guard++ < p.size() * p.size()) {
        bool cut = false;
        for (size_t i = 0; i < idx.size(); ++i) {
            Vec2 a = p[idx[(i + idx.size() - 1) % idx.size()]], b = p[idx[i]],
                 c = p[idx[(i + 1) % idx.size()]];
            if (Cross(a, b, c) <= 0) continue;  // reflex or flat
            bool empty = true;
            for (size_t j : idx) {
                Vec2 q = p[j];
                // Compares positions and not indices, so another vertex at the same place as a
                // corner does not block the ear.
                if (q == a || q == b || q == c) continue;
                if (InTriangle(q, a, b, c)) {
                    empty = false;
                    break;
                }
            }
            if (!empty) continue;
            // An ear is a convex corner whose triangle holds no other vertex. Cutting it removes
            // one vertex, so a five-point outline ends as three triangles.
            out.push_back({a, b, c});
            idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i));
            cut = true;
            break;
        }
        // No ear was found. Triangles cut so far stay in out, but AddPolygon disregards them and
        // uses the hull instead.
        if (!cut) return false;
    }
    if (idx.size() == 3) out.push_back({p[idx[0]], p[idx[1]], p[idx[2]]});
    return true;
}

}  // namespace

// Builds fixtures on `body` from shapes in the collider's local space.
class FixtureBuilder final : public ShapeBuilder {
public:
    FixtureBuilder(Collider2D& c, b2Body* body, Transform& bodyTransform)
        : c_(c), body_(body), t_(c.transform()) {
        bodyPos_ = bodyTransform.position().xy();
        bodyRot_ = bodyTransform.rotation();
        Vec3 s = t_.lossyScale();
        // A circle cannot be stretched into an ellipse, so radii use the larger axis: a scale of
        // (2, -3) gives 3, and a radius of 0.5 becomes 1.5.
        scale_ = std::max(std::fabs(s.x), std::fabs(s.y));
    }

    // A convex outline becomes one shape, a concave one is cut into triangles, and one that cannot
    // be cut falls back to its hull. The radius does not go below b2_polygonRadius, the skin Box2D
    // gives its polygons.
    void AddPolygon(const std::vector<Vec2>& points, float edgeRadius) override {
        std::vector<Vec2> p;
        if (!ToBody(points, p)) return;
        p = Weld(p, true);
        float radius = std::max(b2_polygonRadius, Length(edgeRadius));
        if (IsConvex(p)) {
            Convex(p, radius);
            return;
        }
        std::vector<std::array<Vec2, 3>> tris;
        if (p.size() >= 3 && Triangulate(p, tris)) {
            for (auto& t : tris)
                Convex({t[0], t[1], t[2]}, radius);
            return;
        }
        Log::Warning(Where() + ": the polygon crosses itself; using its convex hull");
        Convex(ConvexHull(p), radius);
    }

    void AddCircle(Vec2 center, float radius) override {
        std::vector<Vec2> p;
        float r = Length(radius);
        // Written as !(r > 0) so that NaN is turned away too, which r <= 0 would let through.
        if (!ToBody({center}, p) || !(r > 0)) {
            Log::Warning(Where() + ": a circle needs a positive radius; no shape made");
            return;
        }
        b2CircleShape s;
        s.m_p = B(p[0]);
        s.m_radius = r;
        Create(s);
    }

    void AddPolyline(const std::vector<Vec2>& points, float edgeRadius) override {
        std::vector<Vec2> p;
        if (!ToBody(points, p)) return;
        // Box2D needs segments longer than its slop; nearer points merge into one.
        std::vector<Vec2> kept;
        for (Vec2 q : p)
            if (kept.empty() || Vec2::Distance(q, kept.back()) > b2_linearSlop) kept.push_back(q);
        if (kept.size() < 2) return;
        float radius = std::max(b2_polygonRadius, Length(edgeRadius));
        // Each pair of neighbours becomes its own two-sided edge, so four points give three
        // fixtures and the chain is not closed.
        for (size_t i = 0; i + 1 < kept.size(); ++i) {
            b2EdgeShape e;
            e.SetTwoSided(B(kept[i]), B(kept[i + 1]));
            e.m_radius = radius;
            Create(e);
        }
        // Moved out after the loop, which still reads kept. The chain is in body space, and
        // massRadius_ takes the scaled radius without the b2_polygonRadius minimum. The early
        // returns above leave both as Build reset them.
        c_.massChain_ = std::move(kept);
        c_.massRadius_ = Length(edgeRadius);
    }

private:
    std::string Where() const { return c_.typeName() + " on '" + c_.name() + "'"; }

    // A negative radius counts by its size, and one that is not finite becomes 0.
    float Length(float local) const { return std::isfinite(local) ? std::fabs(local) * scale_ : 0.0f; }

    // Goes from collider space through the world into body space, so the rotation and scale of
    // objects between collider and body are baked into the points. The offset is added before
    // scaling: an offset of 1 at scale 2 shifts the shape by 2. A single bad point rejects the
    // whole shape.
    bool ToBody(const std::vector<Vec2>& local, std::vector<Vec2>& out) const {
        out.clear();
        out.reserve(local.size());
        for (Vec2 q : local) {
            Vec2 w = t_.TransformPoint(q + c_.offset_).xy();
            Vec2 b = physics::ToBodySpace(w, bodyPos_, bodyRot_);
            if (!Finite(b)) {
                Log::Warning(Where() + ": a point is not a number; no shape made");
                return false;
            }
            out.push_back(b);
        }
        return true;
    }

    void Convex(const std::vector<Vec2>& pts, float radius) {
        // Taking the hull again restores the counterclockwise order. A box under a negative x
        // scale, for example, arrives with its corners reversed.
        std::vector<Vec2> hull = ConvexHull(Weld(pts, true));
        if (hull.size() < 3 || SignedArea(hull) < 1e-6f) {
            Log::Warning(Where() + ": a shape without area was left out");
            return;
        }
        // Box2D takes at most 8 points: a bigger hull goes in as a fan of triangles.
        if (hull.size() > static_cast<size_t>(b2_maxPolygonVertices)) {
            // Triangles share hull[0], so a hull of 10 points becomes 8 of them. Three points are
            // within the limit, so the recursion goes one level deep.
            for (size_t i = 1; i + 1 < hull.size(); ++i)
                Convex({hull[0], hull[i], hull[i + 1]}, radius);
            return;
        }
        b2Vec2 v[b2_maxPolygonVertices];
        for (size_t i = 0; i < hull.size(); ++i)
            v[i] = B(hull[i]);
        b2PolygonShape s;
        s.Set(v, static_cast<int32>(hull.size()));
        s.m_radius = radius;
        Create(s);
    }

    // CreateFixture clones the shape, so callers may pass one from the stack. The user data holds
    // the collider's address, which ColliderOf reads back. The friction and bounciness fallbacks
    // match those in ApplyMaterial and have to change together with them.
    void Create(const b2Shape& shape) {
        b2FixtureDef def;
        def.shape = &shape;
        def.density = 0;  // the engine works out the body's mass itself
        def.friction = std::isfinite(c_.friction_) ? std::max(c_.friction_, 0.0f) : 0.4f;
        def.restitution = std::isfinite(c_.bounciness_) ? std::max(c_.bounciness_, 0.0f) : 0.0f;
        def.isSensor = c_.isTrigger_;
        def.userData.pointer = reinterpret_cast<uintptr_t>(&c_);
        c_.fixtures_.push_back(body_->CreateFixture(&def));
    }

    Collider2D& c_;
    b2Body* body_;
    Transform& t_;
    Vec2 bodyPos_;
    float bodyRot_ = 0;
    float scale_ = 1;
};

Collider2D::Collider2D() {
    sequence_ = PhysicsSystem::Instance().NextSequence();
}

// Fixtures carry a pointer to this collider, so they must not outlive it.
Collider2D::~Collider2D() {
    Detach(false);
}

void Collider2D::Awake() {
    PhysicsSystem::Install();
}

void Collider2D::OnEnable() {
    // Has to be set first, since Build stops after detaching while active_ is false.
    active_ = true;
    Build();
}

void Collider2D::OnDisable() {
    active_ = false;
    Detach(false);
}

// After the Box2D world is replaced, body_ still holds an old address. The generation shows
// whether it may be dereferenced.
bool Collider2D::Live() const {
    return body_ != nullptr && worldGeneration_ == PhysicsSystem::Instance().generation();
}

// Starts at the collider's own object, so the nearest body wins. One marked dying_ is passed over,
// which lets a rebuild attach to the next one up or to none.
Rigidbody2D* Collider2D::FindBody() const {
    for (const Transform* t = &transform(); t != nullptr; t = t->parent())
        for (auto& comp : t->gameObject().components())
            if (auto* rb = dynamic_cast<Rigidbody2D*>(comp.get()); rb != nullptr && !rb->dying_) return rb;
    return nullptr;
}

void Collider2D::Build() {
    auto& sys = PhysicsSystem::Get();
    Detach(false);
    if (!active_) return;
    Rigidbody2D* rb = FindBody();
    b2Body* body = nullptr;
    Transform* bodyTransform = nullptr;
    if (rb != nullptr) {
        body = rb->EnsureBody();
        bodyTransform = &rb->transform();
        attached_ = rb;
    } else {
        Vec2 p = transform().position().xy();
        float rot = transform().rotation();
        if (!Finite(p) || !std::isfinite(rot)) {
            Log::Warning(typeName() + " on '" + name() + "': its Transform is not a number; no shape made");
            // Leaves before body_ is set, so the collider counts as not built.
            return;
        }
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = B(p);
        // Box2D takes radians while Transform holds degrees: 90 becomes about 1.571.
        def.angle = rot * kDeg2Rad;
        ownBody_ = sys.world().CreateBody(&def);
        body = ownBody_;
        bodyTransform = &transform();
        syncedPosition_ = p;
        syncedRotation_ = rot;
    }
    body_ = body;
    worldGeneration_ = sys.generation();
    layer_ = gameObject().layer();
    Vec3 s = transform().lossyScale();
    // The scale is baked into the fixture points, so the one used is remembered with them.
    builtScale_ = {s.x, s.y};
    // Reset before BuildShapes, because AddPolyline fills both fields in.
    massChain_.clear();
    massRadius_ = 0;
    FixtureBuilder builder(*this, body, *bodyTransform);
    BuildShapes(builder);
    sys.AddCollider(this);
    if (rb != nullptr) {
        // The fixtures have zero density and bring no mass of their own, so the body's mass is
        // worked out again once this collider is on its list.
        rb->AddCollider(this);
        rb->ApplyMass();
    }
}

void Collider2D::Detach(bool rebuildLater) {
    if (body_ != nullptr) {
        auto& sys = PhysicsSystem::Instance();
        if (Live()) {
            // The list is emptied before anything is destroyed, so a ForgetFixture call in the
            // meantime cannot alter the one being walked.
            auto fixtures = std::move(fixtures_);
            fixtures_.clear();
            if (ownBody_ != nullptr) {
                // Destroying a body destroys its fixtures too, so they are removed one by one just
                // on a body shared through a Rigidbody2D.
                sys.world().DestroyBody(ownBody_);
            } else {
                for (b2Fixture* f : fixtures)
                    body_->DestroyFixture(f);
            }
            if (Rigidbody2D* rb = attached_.get()) {
                rb->RemoveCollider(this);
                rb->ApplyMass();
            }
            sys.RemoveCollider(this);
        }
        // Outside the Live() check, so a collider whose world was replaced is still marked for a
        // rebuild.
        if (rebuildLater && active_) sys.MarkDirty(this);
    }
    fixtures_.clear();
    body_ = nullptr;
    ownBody_ = nullptr;
    attached_.Reset();
    massChain_.clear();
}

void Collider2D::ForgetFixture(b2Fixture* fixture) {
    fixtures_.erase(std::remove(fixtures_.begin(), fixtures_.end(), fixture), fixtures_.end());
}

void Collider2D::ShapeChanged() {
    // Without a body the new value is merely stored, and the Build in OnEnable picks it up.
    if (active_ && body_ != nullptr) Build();
}

void Collider2D::ApplyMaterial() {
    if (!Live()) return;
    float friction = std::isfinite(friction_) ? std::max(friction_, 0.0f) : 0.4f;
    float restitution = std::isfinite(bounciness_) ? std::max(bounciness_, 0.0f) : 0.0f;
    for (b2Fixture* f : fixtures_) {
        f->SetFriction(friction);
        f->SetRestitution(restitution);
    }
    // Touching contacts keep the mix they were made with unless told.
    for (b2ContactEdge* e = body_->GetContactList(); e != nullptr; e = e->next) {
        b2Contact* ct = e->contact;
        // The list covers all contacts of the body, which other colliders may share, so those not
        // involving this one are skipped.
        if (ColliderOf(ct->GetFixtureA()) == this || ColliderOf(ct->GetFixtureB()) == this) {
            ct->ResetFriction();
            ct->ResetRestitution();
        }
    }
}

Collider2D* Collider2D::ColliderOf(const b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

void Collider2D::SetIsTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    ShapeChanged();
}

void Collider2D::SetOffset(Vec2 offset) {
    if (!Finite(offset)) return;
    offset_ = offset;
    ShapeChanged();
}

void Collider2D::SetFriction(float friction) {
    if (!std::isfinite(friction)) return;
    friction_ = friction;
    ApplyMaterial();
}

void Collider2D::SetBounciness(float bounciness) {
    if (!std::isfinite(bounciness)) return;
    bounciness_ = bounciness;
    ApplyMaterial();
}

void Collider2D::SetDensity(float density) {
    if (!std::isfinite(density) || density < 0) return;
    density_ = density;
    // Mass matters just with a Rigidbody2D; a collider on its own sits on a static body.
    if (Rigidbody2D* rb = attached_.get(); rb != nullptr && Live()) rb->ApplyMass();
}

// Before a Build or while disabled there is no attachment, so the hierarchy is searched for the
// body it would get.
Rigidbody2D* Collider2D::attachedRigidbody() const {
    if (Live()) return attached_.get();
    return FindBody();
}

bool Collider2D::OverlapPoint(Vec2 worldPoint) const {
    if (!Live() || !Finite(worldPoint)) return false;
    // Runs before fixtures_ is read, so the test uses the state it leaves behind.
    PhysicsSystem::Get().SyncTransforms();
    for (b2Fixture* f : fixtures_)
        for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i)
            if (PhysicsSystem::PointInFixture(*f, i, B(worldPoint), 0)) return true;
    return false;
}

Rect Collider2D::bounds() const {
    // With nothing built the result is an empty rectangle at the object's position.
    if (!Live() || fixtures_.empty()) {
        Vec2 p = transform().position().xy();
        return {p.x, p.y, 0, 0};
    }
    b2AABB box;
    box.lowerBound = box.upperBound = b2Vec2(0, 0);
    bool first = true;
    for (b2Fixture* f : fixtures_)
        for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) {
            b2AABB a;
            f->GetShape()->ComputeAABB(&a, body_->GetTransform(), i);
            // The first box replaces the initial one at the origin. Merging with that would
            // stretch a shape from (5, 5) to (6, 6) all the way to (0, 0).
            if (first) {
                box = a;
                first = false;
            } else {
                box.Combine(a);
            }
        }
    return {box.lowerBound.x, box.lowerBound.y, box.upperBound.x - box.lowerBound.x,
            box.upperBound.y - box.lowerBound.y};
}

bool Collider2D::IsTouching(const Collider2D& other) const {
    return PhysicsSystem::Instance().IsTouching(*this, other);
}

// --- Box ---

void BoxCollider2D::Describe(Fields<BoxCollider2D>& f) {
    DescribeCollider(f);
    f.Add("size", &BoxCollider2D::size_).Add("edgeRadius", &BoxCollider2D::edgeRadius_);
}

void BoxCollider2D::SetSize(Vec2 size) {
    if (!Finite(size)) return;
    size_ = size;
    ShapeChanged();
}

void BoxCollider2D::SetEdgeRadius(float radius) {
    if (!std::isfinite(radius)) return;
    edgeRadius_ = std::max(radius, 0.0f);
    ShapeChanged();
}

void BoxCollider2D::BuildShapes(ShapeBuilder& out) const {
    // A size of (2, 1) gives corners at x ±1 and y ±0.5, and a negative size acts like a positive
    // one. If either side is 0, the builder logs a warning and makes no fixture.
    float hx = std::fabs(size_.x) * 0.5f, hy = std::fabs(size_.y) * 0.5f;
    out.AddPolygon({{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}}, edgeRadius_);
}

// --- Circle ---

void CircleCollider2D::Describe(Fields<CircleCollider2D>& f) {
    DescribeCollider(f);
    f.Add("radius", &CircleCollider2D::radius_);
}

// Negative values are stored as given; the builder uses their size. With 0 it logs a warning and
// makes no shape.
void CircleCollider2D::SetRadius(float radius) {
    if (!std::isfinite(radius)) return;
    radius_ = radius;
    ShapeChanged();
}

void CircleCollider2D::BuildShapes(ShapeBuilder& out) const {
    out.AddCircle({0, 0}, radius_);
}

// --- Polygon ---

void PolygonCollider2D::Describe(Fields<PolygonCollider2D>& f) {
    DescribeCollider(f);
    f.Add("points", &PolygonCollider2D::points_);
}

// Points are not checked here. The builder refuses the whole outline if one of them is not finite.
void PolygonCollider2D::SetPoints(std::vector<Vec2> points) {
    points_ = std::move(points);
    ShapeChanged();
}

void PolygonCollider2D::BuildShapes(ShapeBuilder& out) const {
    // With fewer than three points no fixture is made and nothing is logged, though the collider
    // still gets its body.
    if (points_.size() >= 3) out.AddPolygon(points_, 0);
}

// --- Edge ---

void EdgeCollider2D::Describe(Fields<EdgeCollider2D>& f) {
    DescribeCollider(f);
    f.Add("points", &EdgeCollider2D::points_).Add("edgeRadius", &EdgeCollider2D::edgeRadius_);
}

void EdgeCollider2D::SetPoints(std::vector<Vec2> points) {
    points_ = std::move(points);
    ShapeChanged();
}

void EdgeCollider2D::SetEdgeRadius(float radius) {
    if (!std::isfinite(radius)) return;
    edgeRadius_ = std::max(radius, 0.0f);
    ShapeChanged();
}

void EdgeCollider2D::BuildShapes(ShapeBuilder& out) const {
    out.AddPolyline(points_, edgeRadius_);
}

}  // namespace engine

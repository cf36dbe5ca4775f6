#pragma once
// 2D colliders. A collider attaches to the nearest Rigidbody2D on its object or a parent; without one it is
// static. Shapes are in the object's local space: offset, then the object's world scale, rotation and
// position. Disabling a collider (or its object) removes its shapes; enabling adds them again.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/object/Component.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/serialize/Fields.h"

class b2Body;
class b2Fixture;

namespace engine {

class Rigidbody2D;
class Transform;

// Turns a collider's local shapes into Box2D fixtures on the body it attaches to.
class ShapeBuilder {
public:
    virtual ~ShapeBuilder() = default;
    // Points in the collider's local space (before the offset). Convex and at most 8 points make one shape;
    // anything else is cut into triangles.
    virtual void AddPolygon(const std::vector<Vec2>& points, float edgeRadius) = 0;
    virtual void AddCircle(Vec2 center, float radius) = 0;
    // An open polyline of two-sided segments with a rounding radius.
    virtual void AddPolyline(const std::vector<Vec2>& points, float edgeRadius) = 0;
};

class Collider2D : public Component {
public:
    ~Collider2D() override;

    bool isTrigger() const { return isTrigger_; }
    // Takes effect at once: the shapes are rebuilt, so touching contacts exit and re-enter as the new kind.
    void SetIsTrigger(bool trigger);
    Vec2 offset() const { return offset_; }
    void SetOffset(Vec2 offset);
    float friction() const { return friction_; }
    void SetFriction(float friction);
    float bounciness() const { return bounciness_; }
    void SetBounciness(float bounciness);
    float density() const { return density_; }
    void SetDensity(float density);

    // The body this collider is attached to; none for a static collider.
    Rigidbody2D* attachedRigidbody() const;
    bool OverlapPoint(Vec2 worldPoint) const;
    // World bounding box of the shapes (x, y is the lower-left corner); empty at the object's position when
    // the collider has no shapes.
    Rect bounds() const;
    // Whether this collider currently touches `other` (as reported by the contact hooks).
    bool IsTouching(const Collider2D& other) const;
    // Number of Box2D shapes made for this collider (0 while disabled).
    int shapeCount() const { return static_cast<int>(fixtures_.size()); }

protected:
    Collider2D();
    template <class T>
    static void DescribeCollider(Fields<T>& f) {
        f.template Add<bool>("isTrigger", &Collider2D::isTrigger_)
            .template Add<Vec2>("offset", &Collider2D::offset_)
            .template Add<float>("friction", &Collider2D::friction_)
            .template Add<float>("bounciness", &Collider2D::bounciness_)
            .template Add<float>("density", &Collider2D::density_);
    }
    virtual void BuildShapes(ShapeBuilder& out) const = 0;
    // Subclasses call this when their shape changed.
    void ShapeChanged();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsSystem;
    friend class Rigidbody2D;
    friend class FixtureBuilder;

    Rigidbody2D* FindBody() const;
    void Build();
    // Removes the shapes; `rebuildLater` asks the system to attach the collider again before the next step.
    void Detach(bool rebuildLater);
    void ForgetFixture(b2Fixture* fixture);
    bool Live() const;
    void ApplyMaterial();
    static Collider2D* ColliderOf(const b2Fixture* f);

    // Serialised fields.
    bool isTrigger_ = false;
    Vec2 offset_;
    float friction_ = 0.4f;
    float bounciness_ = 0;
    float density_ = 1;

    Ref<Rigidbody2D> attached_;
    b2Body* body_ = nullptr;     // where the fixtures live
    b2Body* ownBody_ = nullptr;  // the hidden static body of a collider without a Rigidbody2D
    std::vector<b2Fixture*> fixtures_;
    uint64_t worldGeneration_ = 0;
    uint64_t sequence_ = 0;
    int layer_ = 0;
    bool active_ = false;  // between OnEnable and OnDisable
    Vec2 builtScale_{1, 1};
    // Polyline segments in body space, for the mass of shapes without area.
    std::vector<Vec2> massChain_;
    float massRadius_ = 0;
    // The Transform as last synced, for the hidden static body.
    Vec2 syncedPosition_;
    float syncedRotation_ = 0;
};

class BoxCollider2D : public Collider2D {
public:
    static void Describe(Fields<BoxCollider2D>& f);
    Vec2 size() const { return size_; }
    void SetSize(Vec2 size);
    float edgeRadius() const { return edgeRadius_; }
    void SetEdgeRadius(float radius);

protected:
    void BuildShapes(ShapeBuilder& out) const override;

private:
    Vec2 size_{1, 1};
    float edgeRadius_ = 0;
};

class CircleCollider2D : public Collider2D {
public:
    static void Describe(Fields<CircleCollider2D>& f);
    float radius() const { return radius_; }
    void SetRadius(float radius);

protected:
    void BuildShapes(ShapeBuilder& out) const override;

private:
    float radius_ = 0.5f;
};

class PolygonCollider2D : public Collider2D {
public:
    static void Describe(Fields<PolygonCollider2D>& f);
    const std::vector<Vec2>& points() const { return points_; }
    void SetPoints(std::vector<Vec2> points);
    int pointCount() const { return static_cast<int>(points_.size()); }

protected:
    void BuildShapes(ShapeBuilder& out) const override;

private:
    std::vector<Vec2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

// A polyline. It has no area, so the body's mass and inertia take it as a stroke of edgeRadius (at least
// 0.025) on each side. Two edge colliders never collide with each other.
class EdgeCollider2D : public Collider2D {
public:
    static void Describe(Fields<EdgeCollider2D>& f);
    const std::vector<Vec2>& points() const { return points_; }
    // Rebuilds the shapes from the whole list when enabled; fewer than two points make no shape.
    void SetPoints(std::vector<Vec2> points);
    int pointCount() const { return static_cast<int>(points_.size()); }
    float edgeRadius() const { return edgeRadius_; }
    void SetEdgeRadius(float radius);

protected:
    void BuildShapes(ShapeBuilder& out) const override;

private:
    std::vector<Vec2> points_{{-0.5f, 0}, {0.5f, 0}};
    float edgeRadius_ = 0;
};

}  // namespace engine

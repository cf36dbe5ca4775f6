#pragma once
// Position, rotation (Euler degrees; 2D uses z) and scale in an ordered parent/child hierarchy.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/object/Component.h"

namespace engine {

class Transform final : public Component {
public:
    Transform* parent() const { return parent_; }
    // worldPositionStays=false keeps the local position, rotation and scale relative to the new parent.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    Transform* root();

    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;  // nullptr outside the range (logged)
    // Child by name, or by a path "A/B/C" of names below this transform.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    bool IsChildOf(const Transform* other) const;
    // "Root/Child/Leaf"
    std::string Path() const;
    const std::vector<Transform*>& children() const { return children_; }

    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) { localPosition_ = p; }
    Vec3 localEulerAngles() const { return localEuler_; }
    void SetLocalEulerAngles(Vec3 e) { localEuler_ = e; }
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) { localScale_ = s; }

    Vec3 position() const;
    void SetPosition(Vec3 p);
    Vec3 eulerAngles() const;
    void SetEulerAngles(Vec3 e);
    // World z rotation in degrees.
    float rotation() const { return eulerAngles().z; }
    void SetRotation(float degrees);
    Vec3 lossyScale() const;

    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec2 TransformDirection(Vec2 local) const;
    Vec2 right() const { return TransformDirection({1, 0}).Normalized(); }
    Vec2 up() const { return TransformDirection({0, 1}).Normalized(); }

private:
    friend class Object;
    friend class World;
    void DetachFromParent();

    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{};
    Vec3 localEuler_{};
    Vec3 localScale_{1, 1, 1};
};

}  // namespace engine

/*
 * Keeps transforms in a tree and converts points, angles and scales between local and world space.
 * The stored state is local; world values are worked out on each read by climbing parent_, so
 * moving an ancestor needs no update below it. A transform is listed either in its parent's
 * children_ or in its scene's roots, and list order is sibling order. SetParent moves it between
 * those lists and ends by letting World refresh active states, which may run hooks.
 */
#include "engine/object/Transform.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/object/Object.h"

namespace engine {

namespace {
Vec2 Scale2(Vec2 v, Vec3 s) {
    return {v.x * s.x, v.y * s.y};
}
}  // namespace

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_ != nullptr)
        t = t->parent_;
    return t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        Log::Error("Transform child out of bounds: '" + Path() + "' has " + std::to_string(childCount()) +
                   " children, asked for " + std::to_string(index));
        return nullptr;
    }
    return children_[static_cast<size_t>(index)];
}

// Takes one name per level and the first child that matches, without backtracking: if two children
// are called "A" and just the second has a "B", "A/B" gives nullptr. An empty path returns this
// transform, hence the const_cast at the end.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->gameObject().name() == part) {
                next = c;
                break;
            }
        if (next == nullptr) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

int Transform::GetSiblingIndex() const {
    const std::vector<Transform*>* list = nullptr;
    if (parent_ != nullptr) {
        list = &parent_->children_;
    } else if (Scene* s = gameObject().scene()) {
        list = &s->roots;
    }
    if (list == nullptr) return 0;
    auto it = std::find(list->begin(), list->end(), this);
    return it == list->end() ? 0 : static_cast<int>(it - list->begin());
}

// The index counts places after this transform has been taken out: in [A, B, C], moving A to 1
// gives [B, A, C]. Clamping lets SetAsLastSibling pass a huge number to mean the end.
void Transform::SetSiblingIndex(int index) {
    std::vector<Transform*>* list = nullptr;
    if (parent_ != nullptr) {
        list = &parent_->children_;
    } else if (Scene* s = gameObject().scene()) {
        list = &s->roots;
    }
    if (list == nullptr) return;
    auto it = std::find(list->begin(), list->end(), this);
    if (it == list->end()) return;
    list->erase(it);
    index = std::clamp(index, 0, static_cast<int>(list->size()));
    list->insert(list->begin() + index, this);
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(1 << 30);
}
void Transform::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

// The walk starts at this transform, so it counts as its own child; SetParent relies on that to
// refuse itself as parent.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t != nullptr; t = t->parent_)
        if (t == other) return true;
    return false;
}

std::string Transform::Path() const {
    std::string p = gameObject().name();
    for (const Transform* t = parent_; t != nullptr; t = t->parent_)
        p = t->gameObject().name() + "/" + p;
    return p;
}

// Unlinks this transform but leaves its children and scene handle alone. The caller must list it
// elsewhere or destroy it.
void Transform::DetachFromParent() {
    if (parent_ != nullptr) {
        auto& c = parent_->children_;
        c.erase(std::remove(c.begin(), c.end(), this), c.end());
        parent_ = nullptr;
    } else if (Scene* s = gameObject().scene()) {
        s->roots.erase(std::remove(s->roots.begin(), s->roots.end(), this), s->roots.end());
    }
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent != nullptr && newParent->IsChildOf(this)) {
        Log::Error("Transform.SetParent: '" + Path() + "' cannot become a child of its own descendant");
        return;
    }
    // World values have to be read before detaching, because they are computed through parent_.
    Vec3 worldPos = position();
    Vec3 worldEuler = eulerAngles();
    Vec3 worldScale = lossyScale();
    DetachFromParent();
    Object& obj = gameObject();
    if (newParent != nullptr) {
        parent_ = newParent;
        newParent->children_.push_back(this);
        // The subtree joins the parent's scene.
        std::function<void(Transform*, int)> setScene = [&](Transform* t, int handle) {
            t->gameObject().sceneHandle_ = handle;
            for (Transform* c : t->children_)
                setScene(c, handle);
        };
        setScene(this, newParent->gameObject().sceneHandle_);
    } else {
        Scene* s = obj.scene();
        if (s == nullptr) s = &World::Get().activeScene();
        obj.sceneHandle_ = s->handle;
        s->roots.push_back(this);
    }
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetEulerAngles(worldEuler);
        // A world scale of 6 under a parent scale of 2 is stored as 3. Under a parent scale of 0
        // no local value could restore it, so 6 itself is stored.
        Vec3 ps = parent_ != nullptr ? parent_->lossyScale() : Vec3{1, 1, 1};
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        localScale_ = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
    }
    // Comes last, so hooks that run because the new parent's active state differs see the final
    // placement.
    bool parentActive = parent_ == nullptr || parent_->gameObject().activeInHierarchy();
    World::Get().SetObjectActiveHierarchy(obj, parentActive && obj.activeSelf());
}

Vec3 Transform::position() const {
    if (parent_ == nullptr) return localPosition_;
    return parent_->TransformPoint(localPosition_);
}

void Transform::SetPosition(Vec3 p) {
    localPosition_ = parent_ == nullptr ? p : parent_->InverseTransformPoint(p);
}

Vec3 Transform::eulerAngles() const {
    if (parent_ == nullptr) return localEuler_;
    Vec3 pe = parent_->eulerAngles();
    return {localEuler_.x, localEuler_.y, pe.z + localEuler_.z};
}

// Inverse of eulerAngles(), where just z adds up along the chain. Angles are not wrapped: world z
// 10 under a parent at 270 stores -260.
void Transform::SetEulerAngles(Vec3 e) {
    if (parent_ == nullptr) {
        localEuler_ = e;
        return;
    }
    localEuler_ = {e.x, e.y, e.z - parent_->eulerAngles().z};
}

void Transform::SetRotation(float degrees) {
    Vec3 e = eulerAngles();
    e.z = degrees;
    SetEulerAngles(e);
}

Vec3 Transform::lossyScale() const {
    if (parent_ == nullptr) return localScale_;
    Vec3 ps = parent_->lossyScale();
    return {ps.x * localScale_.x, ps.y * localScale_.y, ps.z * localScale_.z};
}

// Scales, then rotates, then moves, and passes the result up. With scale 2, z 180 and position (5,
// 0), the point (1, 0) becomes (2, 0), (-2, 0) and finally (3, 0).
Vec3 Transform::TransformPoint(Vec3 local) const {
    Vec2 p = Scale2(local.xy(), localScale_).Rotated(localEuler_.z) + localPosition_.xy();
    Vec3 out{p.x, p.y, local.z * localScale_.z + localPosition_.z};
    return parent_ == nullptr ? out : parent_->TransformPoint(out);
}

// Undoes TransformPoint in reverse, outermost parent first: (3, 0) becomes (-2, 0), (2, 0) and (1,
// 0) again. An axis with zero scale yields 0 instead of infinity.
Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    Vec3 inParent = parent_ == nullptr ? world : parent_->InverseTransformPoint(world);
    Vec2 p = (inParent.xy() - localPosition_.xy()).Rotated(-localEuler_.z);
    auto div = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    return {div(p.x, localScale_.x), div(p.y, localScale_.y),
            div(inParent.z - localPosition_.z, localScale_.z)};
}

Vec2 Transform::TransformDirection(Vec2 local) const {
    return local.Rotated(eulerAngles().z);
}

}  // namespace engine

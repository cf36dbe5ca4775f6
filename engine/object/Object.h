#pragma once
// A scene object: a name, an active flag, a layer, a Transform and its components.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/ComponentCast.h"
#include "engine/core/Ref.h"
#include "engine/object/Transform.h"

namespace engine {

struct Scene;

class Object final : public EngineObject {
public:
    // A new active object at the root of the active scene (or under `parent`, keeping local values).
    static Object* Create(std::string name = "GameObject", Transform* parent = nullptr);
    ~Object() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }
    Transform& transform() const { return *transform_; }
    Scene* scene() const;
    bool isPendingDestroy() const { return pendingDestroy_; }

    // The creation hook (Awake) runs inside the add when the object is active and not being built from a
    // file.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    Component* AddComponent(std::unique_ptr<Component> component) { return Attach(std::move(component)); }

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
        return out;
    }
    // Self first, then children depth first in order.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (Transform* child : transform_->children())
            if (auto* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    // Self first, then each parent up to the root.
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = transform_; t != nullptr; t = t->parent())
            if (auto* c = t->gameObject().GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // First active object of that name in the loaded scenes.
    static Object* Find(std::string_view name);

private:
    friend class World;
    friend class Transform;
    friend class Component;
    explicit Object(std::string name);

    Component* Attach(std::unique_ptr<Component> component);
    void RefreshActiveInHierarchy(bool parentActive);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
        for (Transform* child : transform_->children())
            child->gameObject().CollectInChildren<T>(out, includeInactive);
    }

    std::string name_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool pendingDestroy_ = false;
    bool constructing_ = false;  // built from a file: hooks wait until the whole tree stands
    int layer_ = 0;
    int sceneHandle_ = 0;
    size_t worldIndex_ = 0;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::GetComponent() const {
    return object_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return object_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return object_->GetComponentInParent<T>();
}

// Destroy at the end of the frame (or after `delaySeconds` of scaled time).
void Destroy(Object* object, float delaySeconds = 0);
void Destroy(Component* component);
inline void Destroy(const Ref<Object>& object, float delaySeconds = 0) {
    Destroy(object.get(), delaySeconds);
}
// Destroy now: hooks run and the handle reads as none on return. Never call it on the object whose hook is
// running.
void DestroyImmediate(Object* object);
// Keep the root of this object across scene loads.
void DontDestroyOnLoad(Object* object);

// First component of type T on an active object in the loaded scenes, in scene order.
template <class T>
T* FindObjectOfType();
template <class T>
std::vector<T*> FindObjectsOfType();

}  // namespace engine

#include "engine/object/World.h"

namespace engine {
template <class T>
T* FindObjectOfType() {
    T* found = nullptr;
    World::Get().ForEachRoot([&](Object& root) {
        if (found == nullptr) found = root.GetComponentInChildren<T>(false);
        return found == nullptr;
    });
    return found;
}
template <class T>
std::vector<T*> FindObjectsOfType() {
    std::vector<T*> out;
    World::Get().ForEachRoot([&](Object& root) {
        auto part = root.GetComponentsInChildren<T>(false);
        out.insert(out.end(), part.begin(), part.end());
        return true;
    });
    return out;
}
}  // namespace engine

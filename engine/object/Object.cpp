/*
 * Owns an object's components and hands lifetime, activation and scene membership to the World,
 * which runs the resulting work. The free functions at the end accept null and do nothing for it.
 */
#include "engine/object/Object.h"

#include <functional>

#include "engine/core/Log.h"

namespace engine {

Object::Object(std::string name) : name_(std::move(name)) {}

Object::~Object() {
    // Components go in reverse order; the Transform (first) goes last.
    while (!components_.empty())
        components_.pop_back();
}

Object* Object::Create(std::string name, Transform* parent) {
    return World::Get().NewObject(std::move(name), parent, false);
}

Scene* Object::scene() const {
    return World::Get().FindScene(sceneHandle_);
}

Component* Object::Attach(std::unique_ptr<Component> component) {
    if (!component) return nullptr;
    Component* raw = component.get();
    // The owner is set and the component stored before the World hears of it, since hooks run from
    // there may use both.
    raw->object_ = this;
    components_.push_back(std::move(component));
    World::Get().OnAttached(raw);
    return raw;
}

void Object::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    bool parentActive =
        transform_->parent() == nullptr || transform_->parent()->gameObject().activeInHierarchy();
    // Under an inactive parent, SetActive(true) passes false && true = false: only activeSelf_
    // changes until the parent is activated.
    World::Get().SetObjectActiveHierarchy(*this, parentActive && active);
}

Object* Object::Find(std::string_view name) {
    Object* found = nullptr;
    std::function<Object*(Object&)> search = [&](Object& o) -> Object* {
        // An inactive object hides its whole subtree, so the search goes no deeper.
        if (!o.activeInHierarchy()) return nullptr;
        if (o.name() == name) return &o;
        for (Transform* c : o.transform().children())
            if (Object* r = search(c->gameObject())) return r;
        return nullptr;
    };
    World::Get().ForEachRoot([&](Object& root) {
        found = search(root);
        // Returns false after a hit, so the walk ends at the first match.
        return found == nullptr;
    });
    return found;
}

void Destroy(Object* object, float delaySeconds) {
    if (object != nullptr) World::Get().QueueDestroy(object, delaySeconds);
}

void Destroy(Component* component) {
    if (component != nullptr) World::Get().QueueDestroy(component);
}

void DestroyImmediate(Object* object) {
    if (object != nullptr) World::Get().DestroyNow(object);
}

void DontDestroyOnLoad(Object* object) {
    if (object != nullptr) World::Get().MoveToPersistent(object);
}

}  // namespace engine

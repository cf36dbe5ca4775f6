#pragma once
// Base of every behaviour. Hooks run in the engine's order (see engine/README.md): Awake inside AddComponent,
// OnEnable, Start before the first frame, Update / FixedUpdate / LateUpdate, OnDisable, OnDestroy.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineOwner.h"

namespace engine {

class Object;
class Transform;
class Collider2D;
struct Collision2D;
class PhysicsSystem;

class Component : public RoutineOwner {
public:
    ~Component() override;

    Object& gameObject() const { return *object_; }
    Transform& transform() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;
    // The registered type name ("GameManager"), or the C++ name for unregistered types.
    const std::string& typeName() const;
    std::string RoutineOwnerType() const override { return typeName(); }
    std::string RoutineOwnerName() const override { return name(); }

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Frame routines: run at once up to their first wait; stop with the component (destroy or deactivation).
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(const RoutineHandle& handle);
    void StopAllCoroutines();
    size_t RunningRoutines() const { return routines_.size(); }

    // Delayed calls on scaled time; CancelInvoke drops every pending call of this component.
    void Invoke(std::function<void()> call, float seconds);
    void CancelInvoke();
    bool IsInvoking() const;

protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D& /*other*/) {}
    virtual void OnCollisionEnter2D(Collision2D& /*collision*/) {}
    virtual void OnCollisionExit2D(Collision2D& /*collision*/) {}

private:
    friend class Object;
    friend class World;
    friend class PhysicsSystem;  // delivers the contact hooks

    void ForgetRoutine(detail::RoutineState* state) override;

    Object* object_ = nullptr;
    const std::string* typeName_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not
    bool startQueued_ = false;
    bool pendingDestroy_ = false;
    size_t behaviourIndex_ = static_cast<size_t>(-1);
    std::vector<std::shared_ptr<detail::RoutineState>> routines_;
};

}  // namespace engine

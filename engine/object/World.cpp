/*
 * Owns the objects and scenes and decides when component hooks run. A component is registered in
 * behaviours_, goes through Activate for Awake and OnEnable, waits in pendingStarts_ for Start,
 * and from then on is reached by the frame phases. Hooks may create, disable or destroy things, so
 * loops work on copies or indices and check a Ref after a hook before going on. Destroying first
 * runs the hooks of a whole subtree and then frees it, leaving null holes in behaviours_ that
 * RunDeferredDestroys later closes.
 */
#include "engine/object/World.h"

#include <algorithm>
#include <functional>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/object/Object.h"

namespace engine {

World& World::Get() {
    static World* world = new World();  // lives to process exit; Clear() empties it
    return *world;
}

// The persistent scene goes in first and stays at the front of scenes_, so with two or more scenes
// back() is an ordinary one. activeScene and UnloadScene use back() as their fallback.
World::World() {
    auto persistent = std::make_unique<Scene>();
    persistent->handle = nextSceneHandle_++;
    persistent->name = "DontDestroyOnLoad";
    persistentHandle_ = persistent->handle;
    scenes_.push_back(std::move(persistent));
    CreateScene("Untitled", "", -1);
    activeHandle_ = scenes_.back()->handle;
}

Scene& World::activeScene() {
    Scene* s = FindScene(activeHandle_);
    return s != nullptr ? *s : *scenes_.back();
}

// Dereferences without a check: UnloadScene refuses this handle and Clear keeps this scene, so the
// lookup finds it.
Scene& World::persistentScene() {
    return *FindScene(persistentHandle_);
}

Scene* World::FindScene(int handle) {
    for (auto& s : scenes_)
        if (s->handle == handle) return s.get();
    return nullptr;
}

// The returned reference survives later growth of scenes_, since the vector holds pointers.
// Handles count upward and are not reused, so the handle of an unloaded scene finds nothing.
Scene& World::CreateScene(std::string name, std::string path, int buildIndex) {
    auto s = std::make_unique<Scene>();
    s->handle = nextSceneHandle_++;
    s->name = std::move(name);
    s->path = std::move(path);
    s->buildIndex = buildIndex;
    scenes_.push_back(std::move(s));
    return *scenes_.back();
}

void World::SetActiveScene(Scene& scene) {
    activeHandle_ = scene.handle;
}

void World::UnloadScene(int handle) {
    if (handle == persistentHandle_) return;
    Scene* s = FindScene(handle);
    if (s == nullptr) return;
    // A copy, because DestroyNow takes each root out of s->roots while this loop runs.
    auto roots = s->roots;
    for (Transform* t : roots)
        DestroyNow(&t->gameObject());
    scenes_.erase(
        std::remove_if(scenes_.begin(), scenes_.end(), [&](auto& p) { return p->handle == handle; }),
        scenes_.end());
    if (activeHandle_ == handle) {
        // A size below 2 means just the persistent scene is left, so a new empty scene is made to
        // become the active one.
        if (scenes_.size() < 2) CreateScene("Untitled", "", -1);
        activeHandle_ = scenes_.back()->handle;
    }
}

void World::ForEachRoot(const std::function<bool(Object&)>& fn) {
    auto visit = [&](Scene& s) {
        auto roots = s.roots;
        for (Transform* t : roots)
            if (!fn(t->gameObject())) return false;
        return true;
    };
    for (auto& s : scenes_)
        if (s->handle != persistentHandle_ && !visit(*s)) return;
    visit(persistentScene());
}

Object* World::NewObject(std::string name, Transform* parent, bool constructing) {
    auto obj = std::unique_ptr<Object>(new Object(std::move(name)));
    Object* raw = obj.get();
    // worldIndex_ must equal the slot in objects_, as Release uses it to remove the object without
    // a search. constructing_ is set before the first component is added because OnAttached reads
    // it to decide whether hooks may run.
    raw->worldIndex_ = objects_.size();
    raw->constructing_ = constructing;
    objects_.push_back(std::move(obj));
    raw->sceneHandle_ = activeHandle_;
    raw->transform_ = raw->AddComponent<Transform>();
    activeScene().roots.push_back(raw->transform_);
    // The object starts as a root of the active scene; SetParent then takes it out of that list
    // and gives it the parent's scene. Passing false keeps its local values.
    if (parent != nullptr) raw->transform_->SetParent(parent, false);
    return raw;
}

Object* World::CreateConstructing(std::string name, Transform* parent) {
    return NewObject(std::move(name), parent, true);
}

// Works in three passes: clear the flags and list the subtree parents first, settle the active
// state of each object, then run hooks. An Awake can therefore look at the rest of the tree and
// find its states already set.
void World::FinishConstruction(Object& root) {
    std::vector<Object*> order;
    std::function<void(Object&)> collect = [&](Object& o) {
        o.constructing_ = false;
        order.push_back(&o);
        for (Transform* c : o.transform().children())
            collect(c->gameObject());
    };
    collect(root);
    bool parentActive =
        root.transform().parent() == nullptr || root.transform().parent()->gameObject().activeInHierarchy();
    std::function<void(Object&, bool)> refresh = [&](Object& o, bool pa) {
        o.activeInHierarchy_ = pa && o.activeSelf_;
        for (Transform* c : o.transform().children())
            refresh(c->gameObject(), o.activeInHierarchy_);
    };
    refresh(root, parentActive);
    Ref<Object> rootRef(&root);
    for (Object* o : order) {
        Ref<Object> ref(o);
        if (!ref || !o->activeInHierarchy_) continue;
        // The count is fixed before hooks run. A component attached by a hook is activated through
        // OnAttached, since constructing_ is already false.
        auto comps = o->components_.size();
        for (size_t i = 0; i < comps && ref && i < o->components_.size(); ++i)
            Activate(o->components_[i].get());
    }
}

void World::OnAttached(Component* c) {
    c->behaviourIndex_ = behaviours_.size();
    behaviours_.push_back(c);
    Object& o = *c->object_;
    if (!o.constructing_ && o.activeInHierarchy_) Activate(c);
}

// May be called repeatedly: awoken_, enabledCalled_ and startQueued_ each let their step through
// once, and are set before the hook so that a nested call does not run it again. A disabled
// component still gets Awake and a place in the Start queue, but no OnEnable. The counter tells
// RunPendingStarts that its last result is out of date.
void World::Activate(Component* c) {
    ++activations_;
    Ref<Component> ref(c);
    if (!c->awoken_) {
        c->awoken_ = true;
        Guard(*c, "Awake", [&] { c->Awake(); });
        if (!ref) return;
    }
    if (c->enabled_ && !c->enabledCalled_ && c->object_->activeInHierarchy_) {
        c->enabledCalled_ = true;
        Guard(*c, "OnEnable", [&] { c->OnEnable(); });
        if (!ref) return;
    }
    if (!c->started_ && !c->startQueued_) {
        c->startQueued_ = true;
        pendingStarts_.push_back(ref);
    }
}

// Runs OnDisable just for a component whose OnEnable was called, so the two stay paired.
void World::Deactivate(Component* c) {
    if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        Guard(*c, "OnDisable", [&] { c->OnDisable(); });
    }
}

void World::SetObjectActiveHierarchy(Object& obj, bool active) {
    if (obj.constructing_) {
        obj.activeInHierarchy_ = active;
        return;
    }
    // Collect the objects whose effective state changes first, then run hooks.
    std::vector<Object*> changed;
    std::function<void(Object&, bool)> walk = [&](Object& o, bool parentActive) {
        bool now = parentActive && o.activeSelf_;
        // An object that is switched off itself stays inactive when its parent changes, so it is
        // not listed and gets no hooks.
        if (now != o.activeInHierarchy_) {
            o.activeInHierarchy_ = now;
            changed.push_back(&o);
        }
        for (Transform* c : o.transform().children())
            walk(c->gameObject(), now);
    };
    bool parentActive =
        obj.transform().parent() == nullptr || obj.transform().parent()->gameObject().activeInHierarchy_;
    (void)active;
    walk(obj, parentActive);
    for (Object* o : changed) {
        Ref<Object> ref(o);
        if (!ref) continue;
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            // The state is read again for each component, because a hook of the previous one may
            // have switched the object back.
            if (o->activeInHierarchy_) {
                Activate(c);
            } else {
                Deactivate(c);
                c->StopAllCoroutines();
            }
            if (!ref) break;
        }
    }
}

void World::RunPendingStarts() {
    if (pendingStarts_.size() == waiting_ && activations_ == waitingSince_) return;
    // Anything activated from here on, by a Start of this pass included, is looked at in the next pass.
    waitingSince_ = activations_;
    // Moving the queue out lets a Start add new entries to pendingStarts_ without disturbing this
    // loop.
    auto batch = std::move(pendingStarts_);
    pendingStarts_.clear();
    size_t left = 0;
    for (auto& ref : batch) {
        Component* c = ref.get();
        if (c == nullptr || c->started_) continue;
        if (!c->isActiveAndEnabled()) {
            pendingStarts_.push_back(ref);  // starts once it is active and enabled
            ++left;
            continue;
        }
        c->started_ = true;
        Guard(*c, "Start", [&] { c->Start(); });
    }
    // If a Start queued something new, the size differs from left and the next pass must run. With
    // 3 entries left waiting and 1 newly queued, 4 is not 3, so waiting_ becomes SIZE_MAX, which
    // no queue size matches.
    waiting_ = pendingStarts_.size() == left ? left : SIZE_MAX;
}

// The length is read once, so components added during a phase wait for the next one, and indexing
// survives reallocation of the vector. Null slots belong to removed components. Requiring started_
// keeps these hooks from running before Start.
#define PENROAD_RUN_PHASE(HOOK)                                                 \
    for (size_t i = 0, n = behaviours_.size(); i < n; ++i) {                    \
        Component* c = behaviours_[i];                                          \
        if (c == nullptr || !c->started_ || !c->isActiveAndEnabled()) continue; \
        Guard(*c, #HOOK, [c] { c->HOOK(); });                                   \
    }

void World::RunFixedUpdate() {
    PENROAD_RUN_PHASE(FixedUpdate)
}
void World::RunUpdate() {
    PENROAD_RUN_PHASE(Update)
}
void World::RunLateUpdate() {
    PENROAD_RUN_PHASE(LateUpdate)
}
#undef PENROAD_RUN_PHASE

// Unlike the frame phases, this and BroadcastQuit do not ask for started_, so a component can be
// called here before its Start.
void World::BroadcastPause(bool paused) {
    for (size_t i = 0, n = behaviours_.size(); i < n; ++i) {
        Component* c = behaviours_[i];
        if (c == nullptr || !c->isActiveAndEnabled()) continue;
        Guard(*c, "OnApplicationPause", [c, paused] { c->OnApplicationPause(paused); });
    }
}

void World::BroadcastQuit() {
    for (size_t i = 0, n = behaviours_.size(); i < n; ++i) {
        Component* c = behaviours_[i];
        if (c == nullptr || !c->isActiveAndEnabled()) continue;
        Guard(*c, "OnApplicationQuit", [c] { c->OnApplicationQuit(); });
    }
}

void World::QueueDestroy(Object* object, float delaySeconds) {
    if (delaySeconds > 0) {
        // A delayed object is not marked pendingDestroy_, so it can still be destroyed sooner. Its
        // Ref is then empty and RunDeferredDestroys drops the entry.
        delayedDestroys_.push_back({Ref<Object>(object), Time::timeAsDouble() + delaySeconds});
        return;
    }
    if (object->pendingDestroy_) return;
    object->pendingDestroy_ = true;
    destroyQueue_.push_back(Ref<Object>(object));
}

void World::QueueDestroy(Component* component) {
    // Hierarchy walks and teardown call transform() on an object without checking, so it has to
    // live as long as the object.
    if (dynamic_cast<Transform*>(component) != nullptr) {
        Log::Error("Destroy: a Transform cannot be removed from '" + component->name() +
                   "'; destroy the object");
        return;
    }
    if (component->pendingDestroy_) return;
    component->pendingDestroy_ = true;
    componentDestroyQueue_.push_back(Ref<Component>(component));
}

void World::RunDeferredDestroys() {
    double now = Time::timeAsDouble();
    for (auto it = delayedDestroys_.begin(); it != delayedDestroys_.end();) {
        if (!it->object) {
            it = delayedDestroys_.erase(it);
        } else if (it->at <= now) {
            // With no delay this lands in destroyQueue_, which the loop below empties in the same
            // call. Something queued at time 10 with a delay of 2.5 goes in the first call at 12.5
            // or later.
            QueueDestroy(it->object.get(), 0);
            it = delayedDestroys_.erase(it);
        } else {
            ++it;
        }
    }
    // Hooks of destroyed things may queue more destroys; those go in the same pass.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        // The queues are moved out before walking, so hooks can append to the members. An entry
        // whose target died earlier, for instance along with its parent, has an empty Ref and is
        // skipped.
        auto comps = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        for (auto& ref : comps)
            if (Component* c = ref.get()) RemoveComponentNow(c);
        auto objs = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& ref : objs)
            if (Object* o = ref.get()) DestroyNow(o);
    }
    // Closes the holes once there are more than 64 and they exceed a quarter of the slots: 65
    // holes in 259 slots qualify, in 260 they do not. Order is kept, and behaviourIndex_ must
    // follow each move because removal finds its slot through it.
    if (behaviourHoles_ > 64 && behaviourHoles_ * 4 > behaviours_.size()) {
        size_t j = 0;
        for (size_t i = 0; i < behaviours_.size(); ++i) {
            if (behaviours_[i] == nullptr) continue;
            behaviours_[i]->behaviourIndex_ = j;
            behaviours_[j++] = behaviours_[i];
        }
        behaviours_.resize(j);
        behaviourHoles_ = 0;
    }
}

// Runs the closing hooks from parent to children and frees nothing, so the hooks can still reach
// the other objects of the subtree. OnDisable comes before OnDestroy, and a component that never
// had Awake gets no OnDestroy.
void World::Teardown(Object* obj) {
    Ref<Object> ref(obj);
    for (size_t i = 0; i < obj->components_.size(); ++i) {
        Component* c = obj->components_[i].get();
        Deactivate(c);
        c->StopAllCoroutines();
        c->CancelInvoke();
        if (c->awoken_) {
            c->awoken_ = false;  // OnDestroy once
            Guard(*c, "OnDestroy", [c] { c->OnDestroy(); });
        }
    }
    auto children = obj->transform().children();
    for (Transform* t : children)
        Teardown(&t->gameObject());
}

void World::Release(Object* obj) {
    auto children = obj->transform().children();
    for (Transform* t : children)
        Release(&t->gameObject());
    for (auto& c : obj->components_) {
        if (c->behaviourIndex_ < behaviours_.size() && behaviours_[c->behaviourIndex_] == c.get()) {
            behaviours_[c->behaviourIndex_] = nullptr;
            ++behaviourHoles_;
        }
    }
    obj->transform().children_.clear();
    obj->transform().parent_ = nullptr;
    // Read after the children are released, because their removal may have moved this object to
    // another slot.
    size_t idx = obj->worldIndex_;
    if (idx < objects_.size() && objects_[idx].get() == obj) {
        std::unique_ptr<Object> owned = std::move(objects_[idx]);
        // Fills the gap with the last object: removing slot 1 of 4 puts the object from slot 3
        // there and sets its worldIndex_ to 1. The released object is freed once the vector is
        // consistent again.
        if (idx != objects_.size() - 1) {
            objects_[idx] = std::move(objects_.back());
            objects_[idx]->worldIndex_ = idx;
        }
        objects_.pop_back();
        owned.reset();
    }
}

// Marking the object first makes a QueueDestroy from its own hooks do nothing. The Ref check
// covers a hook that has already destroyed it. Detaching must precede Release, which clears
// parent_ and would hide the list to unlink from.
void World::DestroyNow(Object* object) {
    Ref<Object> ref(object);
    object->pendingDestroy_ = true;
    Teardown(object);
    if (!ref) return;
    object->transform().DetachFromParent();
    Release(object);
}

void World::RemoveComponentNow(Component* c) {
    Object* o = c->object_;
    Deactivate(c);
    c->StopAllCoroutines();
    c->CancelInvoke();
    if (c->awoken_) {
        c->awoken_ = false;
        Guard(*c, "OnDestroy", [c] { c->OnDestroy(); });
    }
    if (c->behaviourIndex_ < behaviours_.size() && behaviours_[c->behaviourIndex_] == c) {
        behaviours_[c->behaviourIndex_] = nullptr;
        ++behaviourHoles_;
    }
    auto& list = o->components_;
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == c) {
            // This frees the component, so its slot in behaviours_ has to be cleared beforehand.
            list.erase(it);
            break;
        }
}

void World::MoveToPersistent(Object* object) {
    Transform* root = object->transform().root();
    Object& r = root->gameObject();
    if (r.sceneHandle_ == persistentHandle_) return;
    // Done before the handles change, because a root is unlinked from the list of the scene it
    // currently reports.
    root->DetachFromParent();
    std::function<void(Transform*)> setScene = [&](Transform* t) {
        t->gameObject().sceneHandle_ = persistentHandle_;
        for (Transform* c : t->children())
            setScene(c);
    };
    setScene(root);
    persistentScene().roots.push_back(root);
}

// Lets hooks run through DestroyNow, then empties what is left and returns to the state the
// constructor sets up. Scene handles keep counting, and SIZE_MAX forces the next RunPendingStarts
// to do a full pass.
void World::Clear() {
    for (auto& s : scenes_) {
        auto roots = s->roots;
        for (Transform* t : roots)
            DestroyNow(&t->gameObject());
    }
    objects_.clear();
    behaviours_.clear();
    behaviourHoles_ = 0;
    pendingStarts_.clear();
    waiting_ = SIZE_MAX;
    destroyQueue_.clear();
    componentDestroyQueue_.clear();
    delayedDestroys_.clear();
    scenes_.erase(std::remove_if(scenes_.begin(), scenes_.end(),
                                 [&](auto& s) { return s->handle != persistentHandle_; }),
                  scenes_.end());
    persistentScene().roots.clear();
    activeHandle_ = CreateScene("Untitled", "", -1).handle;
}

void World::LogException(Component& c, const char* hook, const char* what) {
    Log::Error("Exception in " + c.typeName() + "." + hook + " on '" +
               (c.object_ != nullptr ? c.object_->name() : std::string("?")) + "': " + what);
}

}  // namespace engine

#pragma once
// Owns every scene object and runs the component hooks for each phase of the frame.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class Object;
class Component;
class Transform;

struct Scene {
    int handle = 0;
    std::string name;
    std::string path;
    int buildIndex = -1;
    bool isLoaded = true;
    std::vector<Transform*> roots;
    int rootCount() const { return static_cast<int>(roots.size()); }
};

class World {
public:
    static World& Get();

    Scene& activeScene();
    Scene& persistentScene();
    Scene* FindScene(int handle);
    Scene& CreateScene(std::string name, std::string path, int buildIndex);
    void SetActiveScene(Scene& scene);
    // Destroys the scene's objects at once (hooks run) and forgets the scene.
    void UnloadScene(int handle);
    const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }
    // Calls fn on each root of the loaded scenes (the persistent one last) until it returns false.
    void ForEachRoot(const std::function<bool(Object&)>& fn);

    // Objects built from a file: hooks wait until FinishConstruction on the root.
    Object* CreateConstructing(std::string name, Transform* parent);
    void FinishConstruction(Object& root);

    // Frame phases.
    void RunPendingStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void RunDeferredDestroys();
    void BroadcastPause(bool paused);
    void BroadcastQuit();

    void QueueDestroy(Object* object, float delaySeconds);
    void QueueDestroy(Component* component);
    void DestroyNow(Object* object);
    void MoveToPersistent(Object* object);

    // Destroys everything, scenes included (shutdown and tests); a fresh empty active scene remains.
    void Clear();
    size_t ObjectCount() const { return objects_.size(); }

    // Runs `fn` as the component's `hook`, logging any exception with both named.
    template <class F>
    void Guard(Component& c, const char* hook, F&& fn);

private:
    World();
    friend class Object;
    friend class Component;
    friend class Transform;

    Object* NewObject(std::string name, Transform* parent, bool constructing);
    void OnAttached(Component* c);
    void Activate(Component* c);
    void Deactivate(Component* c);
    void SetObjectActiveHierarchy(Object& obj, bool active);
    void Teardown(Object* obj);
    void Release(Object* obj);
    void RemoveComponentNow(Component* c);
    void LogException(Component& c, const char* hook, const char* what);

    std::vector<std::unique_ptr<Object>> objects_;
    std::vector<Component*> behaviours_;
    size_t behaviourHoles_ = 0;
    std::vector<Ref<Component>> pendingStarts_;
    // Starts only wait for their component to become active and enabled, which always goes through
    // Activate: while it has not run since the last pass and nothing was queued, that pass's answer holds.
    uint64_t activations_ = 0;
    uint64_t waitingSince_ = 0;
    size_t waiting_ = SIZE_MAX;  // entries left waiting by the last pass, when they were all it left
    std::vector<Ref<Object>> destroyQueue_;
    std::vector<Ref<Component>> componentDestroyQueue_;
    struct Delayed {
        Ref<Object> object;
        double at;
    };
    std::vector<Delayed> delayedDestroys_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    int activeHandle_ = 0;
    int persistentHandle_ = 0;
    int nextSceneHandle_ = 1;
};

}  // namespace engine

#include "engine/core/Guard.h"

namespace engine {
template <class F>
void World::Guard(Component& c, const char* hook, F&& fn) {
    GuardWith(std::forward<F>(fn), [&](const char* text, bool) { LogException(c, hook, text); });
}
}  // namespace engine

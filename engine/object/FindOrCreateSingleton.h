#pragma once
// The find-or-create core shared by the packages' scene singletons; each package's base keeps its own rules
// (locks, the quitting flag, what a duplicate does) around it.
#include "engine/object/Object.h"

namespace engine {

// When a made singleton's object gets its name: before the new component's Awake runs, or after it.
enum class SingletonNaming { BeforeAwake, AfterAwake };

// `instance` while it is live; else the first loaded T; else a T on a new object named `name()`, which
// survives scene loads. `name` is called only when an object is made. Main thread only (it finds and makes
// objects).
template <class T, class MakeName>
T* FindOrCreateSingleton(Ref<T>& instance, MakeName&& name,
                         SingletonNaming naming = SingletonNaming::BeforeAwake) {
    if (instance) return instance.get();
    instance = Ref<T>(FindObjectOfType<T>());
    if (instance) return instance.get();
    Object* host = naming == SingletonNaming::BeforeAwake ? Object::Create(name()) : Object::Create();
    T* made = host->AddComponent<T>();  // Awake runs inside the add, before `instance` is set
    instance = Ref<T>(made);
    if (naming == SingletonNaming::AfterAwake) host->SetName(name());
    DontDestroyOnLoad(host);
    return instance.get();
}

}  // namespace engine

#pragma once
// A scene component reached through a static Instance: the first loaded active one, or a new object made for
// it that survives scene loads. Main thread only (it finds and creates scene objects).
#include <mutex>
#include <string>

#include "basespace/TypeName.h"
#include "engine/object/FindOrCreateSingleton.h"
#include "engine/object/Object.h"

namespace BaseSpace {

template <class T>
class MonoSingleton : public engine::Component {
public:
    static T* Instance() {
        std::lock_guard lock(_lock);
        return engine::FindOrCreateSingleton(_instance, [] { return "(singleton) " + TypeName<T>(); });
    }

    static bool IsDestroy() { return applicationIsQuitting; }

    // Public and not virtual in this base: the engine's OnDestroy hook forwards to it.
    void OnDestroyed() { applicationIsQuitting = true; }

protected:
    void OnDestroy() override { OnDestroyed(); }

private:
    inline static engine::Ref<T> _instance;
    inline static std::recursive_mutex _lock;
    inline static bool applicationIsQuitting = false;
};

}  // namespace BaseSpace

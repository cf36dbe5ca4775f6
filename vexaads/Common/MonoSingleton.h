#pragma once
// A scene component with one live instance: the first one created registers itself and survives scene loads,
// later ones destroy their own object. Once any component of the type has been destroyed, Instance answers
// none. Main thread only.
#include <mutex>
#include <string>

#include "basespace/TypeName.h"
#include "engine/core/Log.h"
#include "engine/object/FindOrCreateSingleton.h"
#include "engine/object/Object.h"

namespace VexaAds {

template <class T>
class MonoSingleton : public engine::Component {
public:
    static T* Instance() {
        if (applicationIsQuitting) {
            engine::Log::Warning("[Singleton] Instance '" + BaseSpace::TypeName<T>() +
                                 "' already destroyed on application quit. Returning null.");
            return nullptr;
        }
        std::lock_guard lock(_lock);
        // A made one's Awake registers it at once.
        return engine::FindOrCreateSingleton(_instance,
                                             [] { return "(singleton) " + BaseSpace::TypeName<T>(); });
    }

    static bool IsDestroy() { return applicationIsQuitting; }

protected:
    void Awake() override {
        std::lock_guard lock(_lock);
        if (!_instance) {
            _instance = static_cast<T*>(this);
            engine::DontDestroyOnLoad(&gameObject());
        } else if (_instance.get() != static_cast<T*>(this)) {
            engine::Log::Warning("An instance of " + BaseSpace::TypeName<T>() +
                                 " already exists. Destroying duplicate.");
            engine::Destroy(&gameObject());
        }
    }
    void OnDestroy() override { applicationIsQuitting = true; }

private:
    inline static engine::Ref<T> _instance;
    inline static std::recursive_mutex _lock;
    inline static bool applicationIsQuitting = false;
};

}  // namespace VexaAds

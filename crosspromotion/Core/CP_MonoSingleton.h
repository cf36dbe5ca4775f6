#pragma once
// Singleton bases of the cross-promotion package.
//
// CP_MonoSingleton<T>: one component of type T, found among the loaded scenes or made on first use on its own
// object that survives scene loads. T names itself with `static const char* FullTypeName()`
// ("CrossPromotion.Network.HttpManager"), which names the made object.
#include <cstdint>
#include <mutex>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/object/FindOrCreateSingleton.h"
#include "engine/object/Object.h"

namespace CrossPromotion::Core {

template <class T>
class CP_MonoSingleton : public engine::Component {
public:
    // Main thread: the engine's find and create work only there.
    static T* Instance() {
        std::lock_guard lock(_lock);
        // The made object is named only after the new component's Awake.
        return engine::FindOrCreateSingleton(
            _instance, [] { return std::string("(singleton) ") + T::FullTypeName(); },
            engine::SingletonNaming::AfterAwake);
    }

    static bool IsDestroy() { return applicationIsQuitting; }

    // The base's destruction step; subclasses that handle destruction themselves call it (or not).
    void OnDestroy() override { applicationIsQuitting = true; }

private:
    static inline engine::Ref<T> _instance;
    static inline std::recursive_mutex _lock;
    static inline bool applicationIsQuitting = false;
};

// A plain object made on first use. No package class uses it.
template <class T>
class CP_Singleton {
public:
    static T& Instance() {
        std::lock_guard lock(objLock);
        if (!instance) {
            instance = new T();  // lives until exit, as a process-wide singleton does
            std::ostringstream line;
            line << "New Instance:" << T::FullTypeName()
                 << " Hash :" << reinterpret_cast<uintptr_t>(instance);
            engine::Log::Info(line.str());
        }
        return *instance;
    }

private:
    static inline std::mutex objLock;
    static inline T* instance = nullptr;
};

class IOverirdeInstance {
public:
    virtual ~IOverirdeInstance() = default;
    virtual void CreatInstance() = 0;
};

}  // namespace CrossPromotion::Core

#pragma once
// Process-wide plain singletons of the package: created on first use under the type's own lock, logged once,
// never freed before exit.
//
//   class NetWorkTool : public BaseSpace::Singleton<NetWorkTool> { ... };
//   NetWorkTool::Instance().Init();
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "basespace/TypeName.h"
#include "engine/core/Log.h"

namespace BaseSpace {

// Declared for implementers that build their own instance; nothing uses it.
class IOverirdeInstance {
public:
    virtual ~IOverirdeInstance() = default;
    virtual void CreatInstance() = 0;
};

template <class T>
class Singleton {
public:
    // Any thread. A constructor may reach other singletons (their locks nest inside this one) but never back
    // into a type that is being created.
    static T& Instance() {
        std::lock_guard lock(objLock);
        if (instance == nullptr) {
            instance = new T();  // never freed: it lives as long as the process
            // A hash of the type rather than the address: the log line is the same on every run.
            engine::Log::Info("New Instance:" + TypeName<T>() +
                              " Hash :" + std::to_string(std::hash<std::string>{}(TypeName<T>())));
        }
        return *instance;
    }

    // Callers run it themselves; Instance never does.
    virtual void Init() {}

    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

protected:
    Singleton() = default;
    virtual ~Singleton() = default;

private:
    // Re-entrant, as the first access of a type may come back through the same thread's nested creation.
    inline static std::recursive_mutex objLock;
    inline static T* instance = nullptr;
};

}  // namespace BaseSpace

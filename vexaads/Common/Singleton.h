#pragma once
// The client's plain singletons: created on first use, silently, never freed. After creation a read takes no
// lock (the pointer is published with release ordering once the object is fully built).
#include <atomic>
#include <mutex>

namespace VexaAds {

template <class T>
class Singleton {
public:
    static T& Instance() {
        T* current = instance.load(std::memory_order_acquire);
        if (current != nullptr) return *current;
        std::lock_guard lock(objLock);
        current = instance.load(std::memory_order_relaxed);
        if (current == nullptr) {
            current = new T();  // lives as long as the process
            instance.store(current, std::memory_order_release);
        }
        return *current;
    }

    Singleton() = default;
    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

private:
    inline static std::mutex objLock;
    inline static std::atomic<T*> instance{nullptr};
};

}  // namespace VexaAds

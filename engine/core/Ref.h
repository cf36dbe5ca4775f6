#pragma once
// Safe handles to engine objects. A Ref reads as none once its target is destroyed; it never dangles.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Check.h"
#include "engine/core/MainThread.h"

namespace engine {

class EngineObject;

// Thrown by Ref::operator-> on a dead handle; the engine's callback guard logs it with the callback named.
class MissingReferenceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace detail {
// Slot table of live engine objects. Main thread only.
class ObjectTable {
public:
    struct Slot {
        EngineObject* ptr = nullptr;
        uint32_t generation = 1;
    };
    static uint32_t Register(EngineObject* obj, uint32_t* generationOut);
    static void Unregister(uint32_t index);
    static EngineObject* Lookup(uint32_t index, uint32_t generation) {
        PENROAD_ASSERT(MainThread::IsMainThread(), "the handle table is read off the main thread");
        auto& s = Slots();
        if (index == 0 || index >= s.size()) return nullptr;
        const Slot& slot = s[index];
        return slot.generation == generation ? slot.ptr : nullptr;
    }
    static size_t LiveCount();

private:
    static std::vector<Slot>& Slots();
};
}  // namespace detail

// Base of everything a Ref can point at (objects and components).
class EngineObject {
public:
    EngineObject() { index_ = detail::ObjectTable::Register(this, &generation_); }
    virtual ~EngineObject() { detail::ObjectTable::Unregister(index_); }
    EngineObject(const EngineObject&) = delete;
    EngineObject& operator=(const EngineObject&) = delete;

    uint32_t handleIndex() const { return index_; }
    uint32_t handleGeneration() const { return generation_; }
    // Unique while alive; useful as an identity in maps and callbacks.
    uint64_t instanceId() const { return (static_cast<uint64_t>(generation_) << 32) | index_; }

private:
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT
    Ref(T* p) {             // NOLINT: a live pointer converts to a handle
        if (p != nullptr) {
            const EngineObject* base = p;
            index_ = base->handleIndex();
            generation_ = base->handleGeneration();
        }
    }
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}  // NOLINT

    T* get() const {
        EngineObject* p = detail::ObjectTable::Lookup(index_, generation_);
        return p != nullptr ? static_cast<T*>(p) : nullptr;
    }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const {
        T* p = get();
        if (p == nullptr) throw MissingReferenceError("access to a destroyed or unset object");
        return p;
    }
    T& operator*() const { return *operator->(); }
    bool operator==(const Ref& o) const { return index_ == o.index_ && generation_ == o.generation_; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    void Reset() {
        index_ = 0;
        generation_ = 0;
    }

private:
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

// A Ref to a derived type, if the target is one; none otherwise.
template <class T, class U>
Ref<T> RefCast(const Ref<U>& r) {
    return Ref<T>(dynamic_cast<T*>(r.get()));
}

}  // namespace engine

#pragma once
// The component as a T, or nullptr: what dynamic_cast<T*> answers, looked up by the component's type id.
// Whether a concrete type is a T is the same for all its objects, so each thread asks the run-time type
// information once per (concrete type, T) pair; component lookups run many times a frame, and a dynamic_cast
// that fails compares type names all the way up the hierarchy.
#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>

#include "engine/object/Component.h"

namespace engine {

namespace detail {

template <class T, class C>
bool IsA(const C& c) {
    // Per thread, so lookups from any thread stay free of locks and races: a small table indexed by the
    // type id's address in front of a map that holds every answer.
    struct Slot {
        const std::type_info* type;
        bool yes;
    };
    thread_local Slot slots[256];
    const std::type_info* type = &typeid(c);
    Slot& slot = slots[(reinterpret_cast<uintptr_t>(type) >> 4) & 255];
    if (slot.type == type) return slot.yes;
    thread_local std::unordered_map<const std::type_info*, bool> answers;
    auto it = answers.find(type);
    if (it == answers.end()) it = answers.emplace(type, dynamic_cast<const T*>(&c) != nullptr).first;
    slot = Slot{type, it->second};
    return it->second;
}

}  // namespace detail

template <class T, class C>
T* ComponentCast(C* c) {
    static_assert(std::is_base_of_v<Component, C>);
    if (c == nullptr) return nullptr;
    if constexpr (std::is_base_of_v<T, C>) {
        return c;
    } else {
        if (!detail::IsA<T>(*c)) return nullptr;
        // A component type is reached from Component by a plain downcast; an interface beside it needs the
        // cross cast, paid only when the answer is yes.
        if constexpr (std::is_base_of_v<C, T>)
            return static_cast<T*>(c);
        else
            return dynamic_cast<T*>(c);
    }
}

}  // namespace engine

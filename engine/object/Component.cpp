/*
 * Runs a component's coroutines and delayed calls, and passes enable changes on to the World. A
 * coroutine's state is shared between the component's list, its promise and the returned handle.
 * Each stop path marks that state done and clears its owner before the frame is destroyed, so a
 * handle kept by a caller can be checked later.
 */
#include "engine/object/Component.h"

#include <cxxabi.h>
#include <algorithm>
#include <map>
#include <typeindex>

#include "engine/core/Time.h"
#include "engine/object/ComponentTypeNames.h"
#include "engine/object/Object.h"

namespace engine {

Component::~Component() {
    StopAllCoroutines();
}

Transform& Component::transform() const {
    return object_->transform();
}
const std::string& Component::name() const {
    return object_->name();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && object_ != nullptr && object_->activeInHierarchy();
}

const std::string& Component::typeName() const {
    if (typeName_ != nullptr) return *typeName_;
    if (const std::string* registered = ComponentTypeNames::Find(std::type_index(typeid(*this))))
        return *registered;
    // Unregistered types: the demangled C++ name without namespaces, cached per type.
    static std::map<std::type_index, std::string> names;
    auto key = std::type_index(typeid(*this));
    auto it = names.find(key);
    if (it == names.end()) {
        int status = 0;
        char* dem = abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status);
        std::string n = (status == 0 && dem) ? dem : typeid(*this).name();
        // The demangler allocates its result with malloc, so it is freed here; after a failure
        // this frees null, which does nothing.
        std::free(dem);
        // Keeps what follows the last "::", so "game::ui::Panel" becomes "Panel".
        auto colon = n.rfind("::");
        if (colon != std::string::npos) n = n.substr(colon + 2);
        it = names.emplace(key, n).first;
    }
    return it->second;
}

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // The flag is already stored, so a component on an inactive or half-built object changes it
    // without any hook running now.
    if (object_ == nullptr || object_->constructing_ || !object_->activeInHierarchy()) return;
    if (on)
        World::Get().Activate(this);
    else
        World::Get().Deactivate(this);
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    auto h = routine.Release();
    if (!h) return {};
    auto state = std::make_shared<detail::RoutineState>();
    state->handle = h;
    state->life = h.promise().life;
    state->owner = this;
    h.promise().state = state;
    if (object_ == nullptr || !object_->activeInHierarchy()) {
        // Routines only run on active objects.
        h.destroy();
        return {};
    }
    // Listed before the first resume, since the routine's body may stop itself or its siblings
    // during that run and must be found here.
    routines_.push_back(state);
    RoutineHandle handle{state};
    detail::ResumeTracked(h, state->life.get());
    return handle;
}

void Component::ForgetRoutine(detail::RoutineState* state) {
    auto it = std::find_if(routines_.begin(), routines_.end(), [&](auto& s) { return s.get() == state; });
    if (it != routines_.end()) routines_.erase(it);
}

void Component::StopCoroutine(const RoutineHandle& handle) {
    auto state = handle.state();
    // A handle that is empty, finished or owned by another component is ignored.
    if (!state || state->done || !state->life->alive || state->owner != this) return;
    state->done = true;
    ForgetRoutine(state.get());
    state->owner = nullptr;
    // Destroying a coroutine frame that is still executing is undefined behaviour, so a running
    // one is only flagged.
    if (detail::IsRunning(state->life.get())) {
        // Stopped from inside itself: it goes at its next wait.
        state->life->stopRequested = true;
        return;
    }
    state->handle.destroy();
}

void Component::StopAllCoroutines() {
    // The list is moved out first: destroying a frame runs its locals' destructors, which could
    // call back and change routines_ during the loop.
    auto all = std::move(routines_);
    routines_.clear();
    for (auto& state : all) {
        if (state->done || !state->life->alive) continue;
        state->done = true;
        state->owner = nullptr;
        if (detail::IsRunning(state->life.get()))
            state->life->stopRequested = true;
        else
            state->handle.destroy();
    }
}

void Component::Invoke(std::function<void()> call, float seconds) {
    // At scaled time 12.0, a delay of 1.5 makes the call due at 13.5.
    Scheduler::AddInvoke(this, Time::timeAsDouble() + seconds, std::move(call));
}

void Component::CancelInvoke() {
    Scheduler::CancelInvokes(this);
}

bool Component::IsInvoking() const {
    return Scheduler::HasInvokes(this);
}

}  // namespace engine

#include "engine/routine/Routine.h"

#include "engine/core/Log.h"
#include "engine/object/Component.h"

namespace engine {

namespace detail {
struct RoutineAccess {
    static void Forget(Component* owner, RoutineState* state) { owner->ForgetRoutine(state); }
};
}  // namespace detail

void Routine::promise_type::FinalAwaiter::await_suspend(std::coroutine_handle<promise_type> h) noexcept {
    auto state = h.promise().state;  // keep it alive past the frame
    if (state) {
        state->done = true;
        if (state->owner) detail::RoutineAccess::Forget(state->owner, state.get());
    }
    h.destroy();
}

void Routine::promise_type::unhandled_exception() {
    std::string where = "a routine";
    if (state && state->owner)
        where = state->owner->typeName() + " routine on '" + state->owner->name() + "'";
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error("Exception in " + where + ": " + e.what());
    } catch (...) {
        Log::Error("Exception in " + where + ": unknown error");
    }
}

}  // namespace engine

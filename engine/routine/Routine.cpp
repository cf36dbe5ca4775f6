/*
 * Ends a routine, whether it returns or throws: the state is marked, the owner told and the frame
 * freed.
 */
#include "engine/routine/Routine.h"

#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/routine/RoutineOwner.h"

namespace engine {

namespace detail {
struct RoutineAccess {
    static void Forget(RoutineOwner* owner, RoutineState* state) { owner->ForgetRoutine(state); }
};
}  // namespace detail

void Routine::promise_type::FinalAwaiter::await_suspend(std::coroutine_handle<promise_type> h) noexcept {
    auto state = h.promise().state;  // keep it alive past the frame
    if (state) {
        state->done = true;
        if (state->owner) detail::RoutineAccess::Forget(state->owner, state.get());
    }
    // Comes last, since the promise and this awaiter live in the frame it frees.
    h.destroy();
}

// Only logs; the coroutine then goes on to its final suspend and ends normally.
void Routine::promise_type::unhandled_exception() {
    std::string where = "a routine";
    if (state && state->owner)
        where = state->owner->RoutineOwnerType() + " routine on '" + state->owner->RoutineOwnerName() + "'";
    engine::LogException("Exception in " + where + ": ", std::current_exception());
}

}  // namespace engine

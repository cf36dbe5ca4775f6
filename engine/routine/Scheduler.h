#pragma once
// The main-thread scheduler behind frame routines, delayed calls and awaitable tasks.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class RoutineOwner;

namespace detail {

// Shared between a coroutine frame and whoever may resume it; `alive` goes false when the frame is destroyed.
struct Life {
    bool alive = true;
    bool stopRequested = false;  // stop asked while the coroutine was running: destroy at its next wait
    std::function<void()> onStopped;
};

struct PromiseBase {
    std::shared_ptr<Life> life = std::make_shared<Life>();
    ~PromiseBase() { life->alive = false; }
};

struct CancelState;

// Resumes a coroutine, remembering that it runs so that a stop from inside it is deferred safely.
void ResumeTracked(std::coroutine_handle<> handle, Life* life);
bool IsRunning(const Life* life);

enum class WaitKind { NextFrame, ScaledTime, RealTime, EndOfFrame, Predicate };

struct Waiter {
    std::coroutine_handle<> handle;
    std::shared_ptr<Life> life;
    WaitKind kind = WaitKind::NextFrame;
    double at = 0;                        // wake time for the timed kinds
    int64_t frame = 0;                    // frame the wait began in
    std::function<bool()> predicate;      // for Predicate
    std::shared_ptr<CancelState> cancel;  // optional: wake early when cancelled
    bool* cancelledOut = nullptr;         // set to true when woken by cancellation
};

}  // namespace detail

class Scheduler {
public:
    // Suspends `waiter.handle` until its condition holds. A coroutine whose stop was asked is destroyed here.
    static void Add(detail::Waiter waiter);
    // Frame phase: resumes frame, time and condition waits that are due (not those begun in this phase).
    static void RunDue();
    // Frame phase after rendering.
    static void RunEndOfFrame();
    // Delayed call owned by a component; runs on scaled time while the component lives.
    static void AddInvoke(RoutineOwner* owner, double at, std::function<void()> call);
    static void CancelInvokes(const RoutineOwner* owner);
    static bool HasInvokes(const RoutineOwner* owner);
    // Coroutine frames that belong to nobody but the scheduler (detached tasks) are destroyed here at
    // shutdown.
    static void AdoptDetached(std::coroutine_handle<> handle, std::shared_ptr<detail::Life> life);
    static void ReleaseDetached(const detail::Life* life);
    // Destroys every waiting detached frame and forgets all waits (engine shutdown and tests).
    static void Reset();
    static size_t WaitingCount();
};

}  // namespace engine

#pragma once
// Frame routines: coroutines bound to a component.
//
//   engine::Routine Blink() { while (true) { co_await engine::WaitSeconds(0.5f); Toggle(); } }
//   handle_ = StartCoroutine(Blink());
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>

#include "engine/routine/Scheduler.h"

namespace engine {

class RoutineOwner;

namespace detail {
struct RoutineState {
    std::coroutine_handle<> handle;
    std::shared_ptr<Life> life;
    RoutineOwner* owner = nullptr;
    bool done = false;
};
struct RoutineAccess;
}  // namespace detail

class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<detail::RoutineState> s) : state_(std::move(s)) {}
    bool IsRunning() const {
        auto s = state_.lock();
        return s && !s->done && s->life->alive;
    }
    explicit operator bool() const { return IsRunning(); }
    std::shared_ptr<detail::RoutineState> state() const { return state_.lock(); }

private:
    std::weak_ptr<detail::RoutineState> state_;
};

class Routine {
public:
    struct promise_type : detail::PromiseBase {
        std::shared_ptr<detail::RoutineState> state;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            void await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();  // never started
    }
    std::coroutine_handle<promise_type> Release() {
        auto h = handle_;
        handle_ = {};
        return h;
    }

private:
    explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
    std::coroutine_handle<promise_type> handle_;
};

// ---- Waits, usable in routines and tasks ----

namespace detail {
double ScaledNow();
double RealNow();

// A wait for the coroutine `h`; the caller fills in what it waits for.
template <class P>
Waiter WaiterFor(std::coroutine_handle<P> h, WaitKind kind, double at = 0) {
    Waiter w;
    w.handle = h;
    w.life = h.promise().life;
    w.kind = kind;
    w.at = at;
    return w;
}

// Base of the simple waits: suspends with a waiter of `Kind`, woken at `At()`.
template <class Self, WaitKind Kind>
struct SimpleWait {
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        Scheduler::Add(WaiterFor(h, Kind, static_cast<const Self*>(this)->At()));
    }
    void await_resume() const noexcept {}
    double At() const { return 0; }
};
}  // namespace detail

// Resume in the next frame's routine phase.
struct NextFrame : detail::SimpleWait<NextFrame, detail::WaitKind::NextFrame> {};

// After the frame has been rendered.
struct WaitEndOfFrame : detail::SimpleWait<WaitEndOfFrame, detail::WaitKind::EndOfFrame> {};

// Scaled seconds: held while the time scale is 0.
struct WaitSeconds : detail::SimpleWait<WaitSeconds, detail::WaitKind::ScaledTime> {
    explicit WaitSeconds(float s) : seconds(s) {}
    float seconds;
    double At() const { return detail::ScaledNow() + seconds; }
};

// Unscaled seconds.
struct WaitRealSeconds : detail::SimpleWait<WaitRealSeconds, detail::WaitKind::RealTime> {
    explicit WaitRealSeconds(float s) : seconds(s) {}
    float seconds;
    double At() const { return detail::RealNow() + seconds; }
};

// Checked once per frame in the routine phase (not at once).
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        detail::Waiter w = detail::WaiterFor(h, detail::WaitKind::Predicate);
        w.predicate = std::move(predicate);
        Scheduler::Add(std::move(w));
    }
    void await_resume() const noexcept {}
};

}  // namespace engine

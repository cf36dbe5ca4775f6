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

class Component;

namespace detail {
struct RoutineState {
    std::coroutine_handle<> handle;
    std::shared_ptr<Life> life;
    Component* owner = nullptr;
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

// Resume in the next frame's routine phase.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        detail::Waiter w;
        w.handle = h;
        w.life = h.promise().life;
        w.kind = detail::WaitKind::NextFrame;
        Scheduler::Add(std::move(w));
    }
    void await_resume() const noexcept {}
};

// Scaled seconds: held while the time scale is 0.
struct WaitSeconds {
    explicit WaitSeconds(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h);
    void await_resume() const noexcept {}
};

// Unscaled seconds.
struct WaitRealSeconds {
    explicit WaitRealSeconds(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h);
    void await_resume() const noexcept {}
};

// After the frame has been rendered.
struct WaitEndOfFrame {
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        detail::Waiter w;
        w.handle = h;
        w.life = h.promise().life;
        w.kind = detail::WaitKind::EndOfFrame;
        Scheduler::Add(std::move(w));
    }
    void await_resume() const noexcept {}
};

// Checked once per frame in the routine phase (not at once).
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        detail::Waiter w;
        w.handle = h;
        w.life = h.promise().life;
        w.kind = detail::WaitKind::Predicate;
        w.predicate = std::move(predicate);
        Scheduler::Add(std::move(w));
    }
    void await_resume() const noexcept {}
};

namespace detail {
double ScaledNow();
double RealNow();
}  // namespace detail

template <class P>
void WaitSeconds::await_suspend(std::coroutine_handle<P> h) {
    detail::Waiter w;
    w.handle = h;
    w.life = h.promise().life;
    w.kind = detail::WaitKind::ScaledTime;
    w.at = detail::ScaledNow() + seconds;
    Scheduler::Add(std::move(w));
}

template <class P>
void WaitRealSeconds::await_suspend(std::coroutine_handle<P> h) {
    detail::Waiter w;
    w.handle = h;
    w.life = h.promise().life;
    w.kind = detail::WaitKind::RealTime;
    w.at = detail::RealNow() + seconds;
    Scheduler::Add(std::move(w));
}

}  // namespace engine

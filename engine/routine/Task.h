#pragma once
// Awaitable tasks on the main thread (C++20 coroutines). A task starts running when called, up to its first
// wait, and resumes on the main thread. Exceptions travel through co_await; a failure nobody observes is
// logged.
//
//   engine::Task<int> Answer(engine::CancellationToken ct) { co_await engine::Delay(1.0f, ct); co_return 42;
//   } int v = co_await Answer(ct);          // inside another task Answer(ct).Forget();                  //
//   fire and forget: a failure is logged, a cancellation is quiet
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/MainThread.h"
#include "engine/routine/Routine.h"
#include "engine/routine/Scheduler.h"

namespace engine {

// Thrown out of a cancelled wait. Fire-and-forget tasks end quietly on it.
class OperationCanceled : public std::runtime_error {
public:
    OperationCanceled() : std::runtime_error("operation canceled") {}
};

namespace detail {
struct CancelState {
    bool cancelled = false;
    std::vector<std::function<void()>> callbacks;
};
}  // namespace detail

// Main thread only.
class CancellationToken {
public:
    CancellationToken() = default;
    explicit CancellationToken(std::shared_ptr<detail::CancelState> s) : state_(std::move(s)) {}
    bool IsCancellationRequested() const { return state_ && state_->cancelled; }
    bool CanBeCanceled() const { return state_ != nullptr; }
    void ThrowIfCancellationRequested() const {
        if (IsCancellationRequested()) throw OperationCanceled();
    }
    const std::shared_ptr<detail::CancelState>& state() const { return state_; }
    static CancellationToken None() { return {}; }

private:
    std::shared_ptr<detail::CancelState> state_;
};

class CancellationTokenSource {
public:
    CancellationTokenSource() : state_(std::make_shared<detail::CancelState>()) {}
    CancellationToken Token() const { return CancellationToken(state_); }
    void Cancel();
    bool IsCancellationRequested() const { return state_->cancelled; }

private:
    std::shared_ptr<detail::CancelState> state_;
};

namespace detail {

struct Continuation {
    std::coroutine_handle<> handle;
    std::shared_ptr<Life> life;
};

template <class T>
struct TaskState {
    bool done = false;
    bool observed = false;
    std::optional<std::conditional_t<std::is_void_v<T>, char, T>> value;
    std::exception_ptr error;
    Continuation continuation;
    std::string name;
    ~TaskState();
};

void LogUnobserved(const std::exception_ptr& error, const std::string& name);

template <class T>
TaskState<T>::~TaskState() {
    if (done && error && !observed) LogUnobserved(error, name);
}

template <class T>
struct TaskPromiseBase : PromiseBase {
    std::shared_ptr<TaskState<T>> state = std::make_shared<TaskState<T>>();
    std::suspend_never initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        template <class P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
            auto state = h.promise().state;  // keep it past the frame
            state->done = true;
            Continuation next = std::move(state->continuation);
            Scheduler::ReleaseDetached(h.promise().life.get());
            h.destroy();
            if (next.handle && next.life && next.life->alive) return next.handle;
            return std::noop_coroutine();
        }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void unhandled_exception() { state->error = std::current_exception(); }
};

}  // namespace detail

namespace detail {
// What every task handle has, whatever its result type.
template <class T>
class TaskBase {
public:
    bool IsDone() const { return state_ && state_->done; }
    bool IsFaulted() const { return state_ && state_->done && state_->error; }
    // Fire and forget: a failure is logged when it happens (or now, if it already did); cancellation is
    // quiet.
    void Forget(std::string name = "") {
        if (state_) state_->name = std::move(name);
        state_.reset();
    }
    bool await_ready() const noexcept { return !state_ || state_->done; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        state_->continuation = {h, h.promise().life};
    }

protected:
    TaskBase() = default;
    explicit TaskBase(std::shared_ptr<TaskState<T>> s) : state_(std::move(s)) {}
    // The finished task's state, its failure rethrown.
    TaskState<T>& Observe(bool mustBeDone) {
        if (!state_) throw std::logic_error("awaiting an empty task");
        if (mustBeDone && !state_->done) throw std::logic_error("task not finished");
        state_->observed = true;
        if (state_->error) std::rethrow_exception(state_->error);
        return *state_;
    }
    std::shared_ptr<TaskState<T>> state_;
};
}  // namespace detail

template <class T = void>
class Task : public detail::TaskBase<T> {
public:
    struct promise_type : detail::TaskPromiseBase<T> {
        Task get_return_object() {
            auto h = std::coroutine_handle<promise_type>::from_promise(*this);
            Scheduler::AdoptDetached(h, this->life);
            return Task(this->state);
        }
        template <class V>
        void return_value(V&& v) {
            this->state->value.emplace(std::forward<V>(v));
        }
    };

    Task() = default;
    // Result of a finished task (rethrows its failure).
    T Result() { return std::move(*this->Observe(true).value); }
    T await_resume() { return std::move(*this->Observe(false).value); }

private:
    explicit Task(std::shared_ptr<detail::TaskState<T>> s) : detail::TaskBase<T>(std::move(s)) {}
};

template <>
class Task<void> : public detail::TaskBase<void> {
public:
    struct promise_type : detail::TaskPromiseBase<void> {
        Task get_return_object() {
            auto h = std::coroutine_handle<promise_type>::from_promise(*this);
            Scheduler::AdoptDetached(h, this->life);
            return Task(this->state);
        }
        void return_void() { state->value.emplace('x'); }
    };

    Task() = default;
    void Result() { Observe(true); }
    void await_resume() { Observe(false); }

private:
    explicit Task(std::shared_ptr<detail::TaskState<void>> s) : detail::TaskBase<void>(std::move(s)) {}
};

// Waits `seconds` of scaled time. A cancelled token ends the wait with OperationCanceled (also one already
// cancelled when the wait begins).
struct Delay {
    explicit Delay(float s, CancellationToken t = {}) : seconds(s), token(std::move(t)) {}
    float seconds;
    CancellationToken token;
    bool cancelled = false;
    bool await_ready() {
        if (token.IsCancellationRequested()) {
            cancelled = true;
            return true;
        }
        return false;
    }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        detail::Waiter w = detail::WaiterFor(h, detail::WaitKind::ScaledTime, detail::ScaledNow() + seconds);
        w.cancel = token.state();
        w.cancelledOut = &cancelled;
        Scheduler::Add(std::move(w));
    }
    void await_resume() const {
        if (cancelled) throw OperationCanceled();
    }
};

// Waits one frame (or `frames` frames).
Task<void> DelayFrame(int frames = 1, CancellationToken token = {});
// Checks `predicate` once per frame until it holds.
Task<void> WaitUntilTrue(std::function<bool()> predicate, CancellationToken token = {});

namespace detail {
void RunOnWorkerPool(std::function<void()> job);
}

// Runs `work` on a worker thread; the awaiting task resumes on the main thread with its result (or
// exception). The work must not touch game state. With fixed delivery (headless) the task resumes in the
// frame after the one it awaited in, that frame waiting for the worker if need be.
template <class F>
struct WorkerAwaiter {
    using R = std::invoke_result_t<F>;
    F work;
    std::shared_ptr<std::optional<std::conditional_t<std::is_void_v<R>, char, R>>> result =
        std::make_shared<std::optional<std::conditional_t<std::is_void_v<R>, char, R>>>();
    std::shared_ptr<std::exception_ptr> error = std::make_shared<std::exception_ptr>();

    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h);
    R await_resume() {
        if (*error) std::rethrow_exception(*error);
        if constexpr (!std::is_void_v<R>) return std::move(**result);
    }
};

void PostResume(std::coroutine_handle<> h, std::shared_ptr<detail::Life> life, const Handover& handover);

template <class F>
template <class P>
void WorkerAwaiter<F>::await_suspend(std::coroutine_handle<P> h) {
    auto life = h.promise().life;
    Handover handover = Handover::Reserve(0);
    detail::RunOnWorkerPool(
        [work = std::move(work), result = result, error = error, h, life, handover]() mutable {
            try {
                if constexpr (std::is_void_v<R>) {
                    work();
                    result->emplace('x');
                } else {
                    result->emplace(work());
                }
            } catch (...) {  // any throw travels to the awaiting coroutine, which rethrows it there
                *error = std::current_exception();
            }
            PostResume(h, life, handover);
        });
}

template <class F>
WorkerAwaiter<std::decay_t<F>> RunOnWorker(F&& work) {
    return WorkerAwaiter<std::decay_t<F>>{std::forward<F>(work)};
}

// Stops the worker pool (engine shutdown). Jobs still queued are dropped.
void ShutdownWorkerPool();

}  // namespace engine

/*
 * Carries out cancellation, failure logging, worker jobs and frame-polling waits for tasks. A job
 * handed to the pool runs on one of its threads, and its result reaches the coroutine through
 * PostResume, which posts the resumption on a Handover. The pool is shared by the whole process,
 * and a mutex guards its queue, its thread list and its stop flag.
 */
#include "engine/routine/Task.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"

namespace engine {

void CancellationTokenSource::Cancel() {
    if (state_->cancelled) return;
    state_->cancelled = true;
    // The flag is set and the list moved out first, so a callback that calls Cancel again returns
    // at once and leaves this loop alone.
    auto callbacks = std::move(state_->callbacks);
    for (auto& cb : callbacks) {
        try {
            cb();
        } catch (const std::exception& e) {
            Log::Error(std::string("Exception in a cancellation callback: ") + e.what());
        }
    }
}

namespace detail {

void LogUnobserved(const std::exception_ptr& error, const std::string& name) {
    if (Holds<OperationCanceled>(error)) return;  // a cancelled task ends quietly
    LogException("Task " + (name.empty() ? std::string("(unnamed)") : name) + " failed: ", error);
}

namespace {
class WorkerPool {
public:
    void Run(std::function<void()> job) {
        std::lock_guard lock(mutex_);
        // Threads start with the first job, and again with the first one after Shutdown, which
        // leaves the list empty.
        if (threads_.empty()) {
            stopping_ = false;
            // Between two and four threads: 16 reported cores give 4, and 0 (count unknown) gives
            // 2.
            unsigned n = std::max(2u, std::min(4u, std::thread::hardware_concurrency()));
            for (unsigned i = 0; i < n; ++i)
                threads_.emplace_back([this] { Loop(); });
        }
        jobs_.push_back(std::move(job));
        cv_.notify_one();
    }
    void Shutdown() {
        std::vector<std::thread> threads;
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            jobs_.clear();
            // Joining happens outside the lock, because a worker needs the mutex to wake up and
            // see the stop flag.
            threads.swap(threads_);
        }
        cv_.notify_all();
        for (auto& t : threads)
            t.join();
    }

private:
    void Loop() {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock lock(mutex_);
                cv_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
                if (stopping_) return;
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            // Run unlocked, so that jobs overlap and a job may queue another.
            job();
        }
    }
    std::mutex mutex_;
    std::condition_variable cv_;
    std::deque<std::function<void()>> jobs_;
    std::vector<std::thread> threads_;
    bool stopping_ = false;
};

WorkerPool& Pool() {
    static WorkerPool* pool = new WorkerPool();
    return *pool;
}
}  // namespace

void RunOnWorkerPool(std::function<void()> job) {
    Pool().Run(std::move(job));
}

}  // namespace detail

void PostResume(std::coroutine_handle<> h, std::shared_ptr<detail::Life> life, const Handover& handover) {
    handover.Post([h, life = std::move(life)] {
        // The frame may be destroyed before this runs; `life` outlives it and tells whether `h`
        // may still be used.
        if (life->alive) h.resume();
    });
}

void ShutdownWorkerPool() {
    detail::Pool().Shutdown();
}

Task<void> DelayFrame(int frames, CancellationToken token) {
    for (int i = 0; i < frames; ++i) {
        token.ThrowIfCancellationRequested();
        co_await NextFrame{};
    }
    token.ThrowIfCancellationRequested();
}

Task<void> WaitUntilTrue(std::function<bool()> predicate, CancellationToken token) {
    // Tested before the token, so a condition that already holds completes even when cancelled.
    while (!predicate()) {
        token.ThrowIfCancellationRequested();
        co_await NextFrame{};
    }
}

}  // namespace engine

/*
 * Runs delayed work on the main thread and posted work on one background thread. After files a
 * timer against a clock that moves only in Advance, which then runs the timers that are due;
 * OnWorker queues items for WorkerLoop, a thread started on first need. In lockstep, items posted
 * from outside the worker are held until the next Advance, which releases them and waits for them
 * before moving the clock. Timers and worker state have separate mutexes, and callbacks run with
 * neither held, so they may schedule more work.
 */
#include "platform/Scheduler.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Time.h"

namespace platform {
namespace {

struct Timer {
    // An absolute time on the scheduler's clock, not a delay.
    double due;
    uint64_t seq;
    std::function<void()> work;
};

struct WorkerItem {
    std::function<void()> work;
    // Game time when the item was posted; TraceTime returns it while the item runs.
    double traceTime;
};

struct State {
    std::mutex timerMutex;
    std::vector<Timer> timers;
    uint64_t nextSeq = 0;

    std::mutex workerMutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<WorkerItem> queue;
    std::deque<WorkerItem> held;  // lockstep: waiting for the next Advance
    bool lockstep = false;
    // True while an item runs outside the lock. An empty queue alone does not mean idle.
    bool busy = false;
    bool stopping = false;
    // Set while Stop joins the thread it has moved out of worker, so that a post in that gap does
    // not start a second one.
    bool joining = false;
    std::thread worker;

    std::atomic<double> clock{0};
    std::atomic<double> lastGameTime{0};
    std::atomic<uint64_t> generation{1};
    int64_t lastFrame = -1;  // main thread only
};

State& S() {
    static State* state = new State();  // lives to exit: worker items may still run during static teardown
    return *state;
}

thread_local bool t_onWorker = false;
thread_local double t_workerTraceTime = 0;

void RunGuarded(const std::function<void()>& work, const char* where) {
    engine::GuardWith(work, [&](const char* text, bool known) {
        std::string line = std::string("platform: ") + where + " work failed";
        engine::Log::Error(known ? line + ": " + text : line + " with an unknown error");
    });
}

void WorkerLoop() {
    auto& s = S();
    t_onWorker = true;
    std::unique_lock lock(s.workerMutex);
    for (;;) {
        s.wake.wait(lock, [&] { return s.stopping || !s.queue.empty(); });
        // Stopping alone does not end the loop: items already queued run first.
        if (s.queue.empty()) break;  // stopping and drained
        WorkerItem item = std::move(s.queue.front());
        s.queue.pop_front();
        s.busy = true;
        // Work may call OnWorker, which takes this same mutex.
        lock.unlock();
        t_workerTraceTime = item.traceTime;
        RunGuarded(item.work, "worker");
        item.work = nullptr;  // release captures before reporting idle
        lock.lock();
        s.busy = false;
        if (s.queue.empty()) s.idle.notify_all();
    }
    s.busy = false;
    s.idle.notify_all();
}

}  // namespace

void Scheduler::After(double seconds, std::function<void()> work) {
    if (!work) return;
    if (!(seconds >= 0)) seconds = 0;  // also NaN
    auto& s = S();
    std::lock_guard lock(s.timerMutex);
    // With the clock at 2.0, a delay of 0.5 is due at 2.5. seq records the order of the calls.
    s.timers.push_back(Timer{s.clock.load() + seconds, s.nextSeq++, std::move(work)});
}

void Scheduler::OnWorker(std::function<void()> work) {
    if (!work) return;
    auto& s = S();
    double t = TraceTime();
    std::lock_guard lock(s.workerMutex);
    // Posts from the worker itself skip the hold, so the wait in Advance also covers follow-up
    // items they queue.
    if (s.lockstep && !t_onWorker) {
        s.held.push_back(WorkerItem{std::move(work), t});
        return;
    }
    s.queue.push_back(WorkerItem{std::move(work), t});
    if (!s.worker.joinable() && !s.joining) s.worker = std::thread(WorkerLoop);
    s.wake.notify_one();
}

void Scheduler::SetLockstep(bool on) {
    auto& s = S();
    std::lock_guard lock(s.workerMutex);
    s.lockstep = on;
    if (on || s.held.empty()) return;
    // Leaving lockstep: what was held runs as it would have.
    for (auto& item : s.held)
        s.queue.push_back(std::move(item));
    s.held.clear();
    if (!s.worker.joinable() && !s.joining) s.worker = std::thread(WorkerLoop);
    s.wake.notify_one();
}

bool Scheduler::IsWorkerThread() {
    return t_onWorker;
}

double Scheduler::Now() {
    return S().clock.load();
}

double Scheduler::TraceTime() {
    if (engine::MainThread::IsMainThread()) return engine::Time::timeAsDouble();
    if (t_onWorker) return t_workerTraceTime;
    return S().lastGameTime.load();
}

void Scheduler::Advance() {
    auto& s = S();
    bool wait = false;
    {
        std::lock_guard lock(s.workerMutex);
        if (!s.held.empty()) {
            for (auto& item : s.held)
                s.queue.push_back(std::move(item));
            s.held.clear();
            if (!s.worker.joinable() && !s.joining) s.worker = std::thread(WorkerLoop);
            s.wake.notify_one();
            wait = true;
        }
    }
    if (wait) WaitIdle();
    int64_t frame = engine::Time::frameCount();
    // A second Advance in the same frame adds no time, though it still runs timers that have come
    // due.
    if (frame != s.lastFrame) {
        s.lastFrame = frame;
        s.clock.store(s.clock.load() + engine::Time::unscaledDeltaTime());
    }
    s.lastGameTime.store(engine::Time::timeAsDouble());
    double now = s.clock.load();
    std::vector<Timer> due;
    {
        std::lock_guard lock(s.timerMutex);
        // Moves the due timers to the back. They leave the list before they run, so a callback can
        // call After without a deadlock, and a zero-delay timer it adds waits for the next
        // Advance.
        auto split = std::stable_partition(s.timers.begin(), s.timers.end(),
                                           [now](const Timer& t) { return !(t.due <= now); });
        due.assign(std::make_move_iterator(split), std::make_move_iterator(s.timers.end()));
        s.timers.erase(split, s.timers.end());
    }
    // Earliest first, then in order of posting: of two timers due at 1.5 with seq 4 and 7, 4 runs
    // first.
    std::sort(due.begin(), due.end(),
              [](const Timer& a, const Timer& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; });
    for (auto& t : due)
        RunGuarded(t.work, "main-thread");
}

void Scheduler::WaitIdle() {
    // An item waiting here would wait for its own end, as busy stays true until it returns.
    if (t_onWorker) return;
    auto& s = S();
    std::unique_lock lock(s.workerMutex);
    s.idle.wait(lock, [&] { return s.queue.empty() && !s.busy; });
}

size_t Scheduler::PendingTimers() {
    auto& s = S();
    std::lock_guard lock(s.timerMutex);
    return s.timers.size();
}

void Scheduler::Clear() {
    auto& s = S();
    s.generation.fetch_add(1);
    // Work that was running may schedule more; drop until nothing is left.
    for (int round = 0; round < 100; ++round) {
        // Declared outside the lock scopes so that the dropped captures are destroyed with no
        // mutex held.
        std::vector<Timer> droppedTimers;
        std::deque<WorkerItem> droppedItems;
        {
            std::lock_guard lock(s.timerMutex);
            droppedTimers.swap(s.timers);
        }
        {
            std::lock_guard lock(s.workerMutex);
            droppedItems.swap(s.queue);
            for (auto& item : s.held)
                droppedItems.push_back(std::move(item));
            s.held.clear();
        }
        WaitIdle();
        if (droppedTimers.empty() && droppedItems.empty()) break;
    }
    s.clock.store(0);
    // Counts the current frame as seen, so an Advance later in this frame leaves the clock at 0.
    s.lastFrame = engine::Time::frameCount();
}

void Scheduler::Stop() {
    if (t_onWorker) {
        engine::Log::Error("platform: the worker cannot stop itself");
        return;
    }
    auto& s = S();
    std::thread worker;
    {
        std::lock_guard lock(s.workerMutex);
        if (!s.worker.joinable()) return;
        s.stopping = true;
        s.joining = true;
        s.wake.notify_all();
        // Moved out so that join runs unlocked; WorkerLoop needs the mutex to finish.
        worker = std::move(s.worker);
    }
    worker.join();
    std::lock_guard lock(s.workerMutex);
    s.stopping = false;
    s.joining = false;
    // Posts made during the join could not start a thread, so one is started for them here.
    if (!s.queue.empty()) s.worker = std::thread(WorkerLoop);  // posted while joining
}

uint64_t Scheduler::Generation() {
    return S().generation.load();
}

}  // namespace platform

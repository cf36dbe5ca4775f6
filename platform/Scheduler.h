#pragma once
// Time and threads of the stand-ins. Real SDKs finish their work later and call back on their own threads;
// here the delays run on the stand-ins' clock (advanced by Platform::Update) and the callbacks run on one
// worker thread owned by the platform, in the order they were scheduled.
#include <cstdint>
#include <functional>

namespace platform {

class Scheduler {
public:
    // Any thread. `work` runs on the main thread inside the Platform::Update that first sees the clock at or
    // past now + `seconds`; due items run in due order, ties in scheduling order. Zero delay: the next
    // Update.
    static void After(double seconds, std::function<void()> work);
    static void OnMain(std::function<void()> work) { After(0, std::move(work)); }

    // Any thread. `work` runs on the worker thread, first in, first out. A throwing item is logged.
    // In lockstep an item scheduled off the worker waits for the next Advance (an item scheduled by a worker
    // item runs right after it).
    static void OnWorker(std::function<void()> work);
    // Headless runs: the worker runs only inside Advance, which hands it the items scheduled since the last
    // one and waits until it is idle, so what they post reaches the game in a fixed frame whatever the
    // machine's speed. Off by default (the worker runs whenever it is given work).
    static void SetLockstep(bool on);
    static bool IsWorkerThread();

    // The stand-ins' clock in seconds: unscaled frame time summed over the frames Update has seen.
    static double Now();

    // Game seconds stamped on trace lines written from the calling thread: the frame clock on the main
    // thread, the game time at which a worker item was scheduled on the worker, else the last Update's time.
    static double TraceTime();

    // Main thread, from Platform::Update: run the held worker items (lockstep), advance the clock and run
    // the due main-thread items.
    static void Advance();

    // Blocks until the worker has nothing queued or running (and no timer is pending when `timersToo`
    // would matter to the caller; timers only move on Update). Returns at once on the worker itself.
    static void WaitIdle();
    // Main-thread items not yet due.
    static size_t PendingTimers();

    // Drops every pending timer and worker item (tests), and starts a new generation.
    static void Clear();
    // Joins the worker; a later OnWorker starts a new one.
    static void Stop();
    // Bumped by Clear: work captured under an older generation may check it and stand down.
    static uint64_t Generation();
};

}  // namespace platform

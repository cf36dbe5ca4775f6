#pragma once
// The one way for other threads to reach game state: post work that the main thread runs in its next drain.
#include <functional>

namespace engine {

class MainThread {
public:
    // Any thread. The work runs on the main thread in the next Drain, in posting order.
    static void Post(std::function<void()> work);
    // Main thread: runs everything posted before the call (work posted while draining waits for the next
    // drain). A throwing work item is logged and the rest still run.
    static void Drain();
    // Marks the calling thread as the main thread (the engine does this when it starts).
    static void BindToCurrentThread();
    static bool IsMainThread();
    // Items waiting for the next drain.
    static size_t Pending();
    // Drops everything queued (engine shutdown and tests).
    static void Clear();
};

}  // namespace engine

#pragma once
// The one way for other threads to reach game state: post work that the main thread runs in its next drain.
//
// With fixed delivery on (headless runs), work another thread posts through a Handover reaches the game at a
// game time fixed when the handover was reserved, never at whatever frame happens to run when the thread
// finishes: the frame that owes it waits for it. Plain Post keeps arrival order.
#include <functional>
#include <memory>

namespace engine {

namespace detail {
struct HandoverRecord;
struct HandoverOwner;
}  // namespace detail

// A reserved delivery to the main thread; copies share it. Post it once from any thread. When the last copy
// goes without posting (work dropped), the slot is given up and no frame waits for it.
class Handover {
public:
    Handover() = default;  // no reservation: Post is a plain MainThread::Post
    // Main thread. With fixed delivery the posted work runs in the first Drain at or after `delaySeconds` of
    // unscaled time from now, reservations due together in the order they were made; a Drain that finds
    // one due and not yet posted waits for it. Without fixed delivery (or off the main thread) the work
    // simply runs in the Drain after it is posted.
    static Handover Reserve(double delaySeconds);
    // Any thread, once (later calls are ignored). `notBeforeSeconds` moves the delivery to at least that
    // long after the reservation (with fixed delivery).
    void Post(std::function<void()> work, double notBeforeSeconds = 0) const;
    bool Reserved() const { return owner_ != nullptr; }

private:
    std::shared_ptr<detail::HandoverOwner> owner_;
};

class MainThread {
public:
    // Any thread. The work runs on the main thread in the next Drain, in posting order.
    static void Post(std::function<void()> work);
    // Main thread: runs everything posted before the call (work posted while draining waits for the next
    // drain), then the handovers that are due. A throwing work item is logged and the rest still run.
    static void Drain();
    // Marks the calling thread as the main thread (the engine does this when it starts).
    static void BindToCurrentThread();
    static bool IsMainThread();
    // Items waiting for the next drain (handovers posted and not yet delivered included).
    static size_t Pending();
    // Drops everything queued and every reservation (engine shutdown and tests).
    static void Clear();

    // Headless runs: handovers are delivered on game time (see Handover). Off by default.
    static void SetFixedDelivery(bool on);
    static bool FixedDelivery();
    // The longest wall time a Drain waits for one late handover before it gives up on fixed delivery for it
    // (logged; the work then runs in the Drain after it arrives). Tests shorten it.
    static void SetMaxWaitSeconds(double seconds);
};

}  // namespace engine

/*
 * Keeps suspended coroutines and delayed calls and runs them when they fall due. A wait enters
 * through Add, which stamps it with the current frame, and leaves through RunDue or, for
 * end-of-frame waits, RunEndOfFrame. Both take the list out before resuming anything, because a
 * resumed coroutine usually adds its next wait. The state is shared and unlocked, so adding and
 * running are asserted to be on the main thread.
 */
#include "engine/routine/Scheduler.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Time.h"
#include "engine/routine/RoutineOwner.h"
#include "engine/routine/Task.h"

namespace engine {
namespace detail {
double ScaledNow() {
    return Time::timeAsDouble();
}
double RealNow() {
    return static_cast<double>(Time::realtimeSinceStartup());
}
}  // namespace detail

namespace {
std::vector<const detail::Life*>& Running();
}

namespace detail {
// Resumes can nest: if A resumes B, the stack holds A and B, and IsRunning is true for both. The
// entries are only compared by address.
void ResumeTracked(std::coroutine_handle<> handle, Life* life) {
    Running().push_back(life);
    handle.resume();
    Running().pop_back();
}
bool IsRunning(const Life* life) {
    for (auto* l : Running())
        if (l == life) return true;
    return false;
}
}  // namespace detail

namespace {

struct InvokeEntry {
    Ref<RoutineOwner> owner;
    // Only for comparing in CancelInvokes and HasInvokes; owner is the one to ask whether the
    // component still exists.
    const RoutineOwner* ownerKey;
    double at;
    std::function<void()> call;
    bool cancelled = false;
};

struct SchedulerState {
    std::vector<detail::Waiter> waiting;
    std::vector<detail::Waiter> endOfFrame;
    std::vector<InvokeEntry> invokes;
    std::unordered_map<const detail::Life*, std::pair<std::coroutine_handle<>, std::shared_ptr<detail::Life>>>
        detached;
    bool inRunDue = false;
};

SchedulerState& S() {
    // Never deleted, so it stays usable while other static objects are destroyed at exit.
    static SchedulerState* s = new SchedulerState();
    return *s;
}

std::vector<const detail::Life*>& Running() {
    static std::vector<const detail::Life*> running;
    return running;
}

void Resume(detail::Waiter& w) {
    // Once the life has ended, the handle must not be touched, as its frame may be gone.
    if (!w.life || !w.life->alive) return;
    detail::ResumeTracked(w.handle, w.life.get());
}

// The frame test makes each wait last at least until a later frame: WaitSeconds(0) begun in frame
// 10 is not due in frame 10, but is in frame 11. A predicate wait with no predicate is due just as
// soon.
bool Due(const detail::Waiter& w, int64_t frame) {
    switch (w.kind) {
        case detail::WaitKind::NextFrame:
            return w.frame < frame;
        case detail::WaitKind::ScaledTime:
            return w.frame < frame && Time::timeAsDouble() >= w.at;
        case detail::WaitKind::RealTime:
            return w.frame < frame && detail::RealNow() >= w.at;
        case detail::WaitKind::Predicate:
            return w.frame < frame && (!w.predicate || w.predicate());
        case detail::WaitKind::EndOfFrame:
            return true;
    }
    return true;
}

}  // namespace

void Scheduler::Add(detail::Waiter waiter) {
    PENROAD_ASSERT(MainThread::IsMainThread(), "a wait is added off the main thread");
    PENROAD_ASSERT(waiter.handle, "a wait has no coroutine to resume");
    if (waiter.life && waiter.life->stopRequested) {
        // The routine asked to stop itself while running; it is suspended now, so it can go.
        auto onStopped = std::move(waiter.life->onStopped);
        // Frees the coroutine's locals and the awaiter that called Add. The waiter is this
        // function's own copy, so it survives; the callback runs after the frame is gone.
        waiter.handle.destroy();
        if (onStopped) onStopped();
        return;
    }
    waiter.frame = Time::frameCount();
    if (waiter.kind == detail::WaitKind::EndOfFrame)
        S().endOfFrame.push_back(std::move(waiter));
    else
        S().waiting.push_back(std::move(waiter));
}

void Scheduler::RunDue() {
    PENROAD_ASSERT(MainThread::IsMainThread(), "the scheduler runs off the main thread");
    auto& s = S();
    int64_t frame = Time::frameCount();
    // Waits begun while running (this frame) stay for a later frame: `frame` check inside Due.
    std::vector<detail::Waiter> batch;
    batch.swap(s.waiting);
    std::vector<detail::Waiter> keep;
    for (auto& w : batch) {
        if (!w.life || !w.life->alive) continue;
        bool cancelled = w.cancel && w.cancel->cancelled;
        bool due = false;
        if (cancelled) {
            // Set before the resume, so the coroutine can read it on waking. A cancelled wait
            // skips the Due test: 30 seconds cancelled after 2 ends at the next RunDue.
            if (w.cancelledOut) *w.cancelledOut = true;
            due = true;
        } else {
            try {
                due = Due(w, frame);
            } catch (const std::exception& e) {
                Log::Error(std::string("Exception in a wait condition: ") + e.what());
                // A condition that throws ends the wait; kept, it could throw and log again every
                // frame.
                due = true;
            }
        }
        if (due)
            Resume(w);
        else
            keep.push_back(std::move(w));
    }
    // Anything added during the resumes is already in s.waiting.
    keep.insert(keep.end(), std::make_move_iterator(s.waiting.begin()),
                std::make_move_iterator(s.waiting.end()));
    // Older waits stay ahead of new ones: with A and B waiting, if only A is due and it adds C,
    // the list becomes B, C.
    s.waiting.swap(keep);

    // Delayed calls.
    double now = Time::timeAsDouble();
    std::vector<InvokeEntry> due;
    auto& inv = s.invokes;
    for (auto it = inv.begin(); it != inv.end();) {
        if (it->cancelled || !it->owner) {
            it = inv.erase(it);
        } else if (it->at <= now) {
            // Moved out before any call runs, since a call may add another and so reallocate the
            // list being walked.
            due.push_back(std::move(*it));
            it = inv.erase(it);
        } else {
            ++it;
        }
    }
    // Calls due at 2.0, 1.5 and 1.5 run as both 1.5s in the order they were added, then the 2.0.
    std::stable_sort(due.begin(), due.end(), [](auto& a, auto& b) { return a.at < b.at; });
    for (auto& e : due) {
        // Asked again because an earlier call in this batch may have destroyed the owner. The call
        // itself may do so too, hence the null tests in the handler.
        if (!e.owner) continue;
        try {
            e.call();
        } catch (const std::exception& ex) {
            RoutineOwner* c = e.owner.get();
            Log::Error("Exception in " + (c ? c->RoutineOwnerType() : std::string("?")) + ".Invoke on '" +
                       (c ? c->RoutineOwnerName() : std::string("?")) + "': " + ex.what());
        }
    }
}

void Scheduler::RunEndOfFrame() {
    PENROAD_ASSERT(MainThread::IsMainThread(), "the scheduler runs off the main thread");
    auto& s = S();
    std::vector<detail::Waiter> batch;
    // A wait added during the loop lands in the emptied list and is held for the next call, so a
    // coroutine that waits in a loop cannot keep this one going.
    batch.swap(s.endOfFrame);
    for (auto& w : batch)
        Resume(w);
}

void Scheduler::AddInvoke(RoutineOwner* owner, double at, std::function<void()> call) {
    PENROAD_ASSERT(MainThread::IsMainThread(), "a delayed call is added off the main thread");
    PENROAD_ASSERT(owner != nullptr, "a delayed call has no owner");
    S().invokes.push_back({Ref<RoutineOwner>(owner), owner, at, std::move(call)});
}

void Scheduler::CancelInvokes(const RoutineOwner* owner) {
    // Only marked here; RunDue erases the entries, and HasInvokes already ignores them.
    for (auto& e : S().invokes)
        if (e.ownerKey == owner) e.cancelled = true;
}

bool Scheduler::HasInvokes(const RoutineOwner* owner) {
    for (auto& e : S().invokes)
        if (e.ownerKey == owner && !e.cancelled && e.owner) return true;
    return false;
}

void Scheduler::AdoptDetached(std::coroutine_handle<> handle, std::shared_ptr<detail::Life> life) {
    // Read before life is moved from. The entry shares ownership, so the address stays valid as a
    // key while it is stored.
    const detail::Life* key = life.get();
    S().detached[key] = {handle, std::move(life)};
}

void Scheduler::ReleaseDetached(const detail::Life* life) {
    S().detached.erase(life);
}

void Scheduler::Reset() {
    auto& s = S();
    s.waiting.clear();
    s.endOfFrame.clear();
    s.invokes.clear();
    // Destroying a frame runs destructors that may call back into the scheduler, so the loop walks
    // a local map.
    auto detached = std::move(s.detached);
    s.detached.clear();
    for (auto& [key, entry] : detached)
        if (entry.second->alive) entry.first.destroy();
}

// Ended coroutines can stay listed until the next run, so only live ones count.
size_t Scheduler::WaitingCount() {
    auto& s = S();
    size_t n = 0;
    for (auto& w : s.waiting)
        if (w.life && w.life->alive) ++n;
    for (auto& w : s.endOfFrame)
        if (w.life && w.life->alive) ++n;
    return n;
}

}  // namespace engine

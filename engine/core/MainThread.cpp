/*
 * Queues work from other threads and runs it on the main thread in Drain. Plain posts go into a
 * list that Drain swaps out whole. A reserved Handover instead has a record with a due time, which
 * Post fills in, and which is marked abandoned if the last copy goes away unposted. Drain runs the
 * plain posts first, then collects the due records through TakeDue, blocking on a condition
 * variable for those still waiting. One mutex guards both lists, and posted work runs only after
 * it is released.
 */
#include "engine/core/MainThread.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace detail {

// Waiting means no work has come yet, and Posted that the work is stored. Abandoned means the last
// Handover copy went away unposted or Clear dropped the record.
enum class HandoverState { Waiting, Posted, Abandoned };

// Guarded by the queue's mutex.
struct HandoverRecord {
    uint64_t seq = 0;
    double reservedAt = 0;
    double due = 0;
    HandoverState state = HandoverState::Waiting;
    bool loose = false;  // waited for too long: delivered whenever it arrives
    std::function<void()> work;
};

// Shared by the copies of one Handover, so its destructor marks the moment the last copy is gone.
// The queue holds only the record; if it held the owner too, that moment would not come while the
// slot was queued.
struct HandoverOwner {
    std::shared_ptr<HandoverRecord> record;
    std::atomic<bool> posted{false};
    ~HandoverOwner();
};

}  // namespace detail

namespace {

using detail::HandoverRecord;
using detail::HandoverState;

constexpr double kDefaultMaxWaitSeconds = 300;

struct QueueState {
    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<std::function<void()>> items;
    std::vector<std::shared_ptr<HandoverRecord>> records;  // in reservation order
    uint64_t nextSeq = 0;
    std::atomic<bool> fixedDelivery{false};
    std::atomic<double> maxWaitSeconds{kDefaultMaxWaitSeconds};
    // Until BindToCurrentThread is called, the main thread is whichever thread first touched this
    // state.
    std::atomic<std::thread::id> mainId{std::this_thread::get_id()};
};

QueueState& State() {
    // Never freed, so threads and static destructors that run late can still use the queue.
    static QueueState* state = new QueueState();
    return *state;
}

void RunGuarded(std::function<void()>& work) {
    Guard(GuardLines{"MainThread: posted work failed: ", "MainThread: posted work failed with an unknown error"},
          work);
}

// Takes the handovers due now, in reservation order, waiting for those not yet posted. Caller holds `lock`.
std::vector<std::function<void()>> TakeDue(QueueState& s, std::unique_lock<std::mutex>& lock, double now,
                                           std::vector<std::string>& warnings) {
    std::vector<std::function<void()>> taken;
    for (size_t i = 0; i < s.records.size();) {
        // This share keeps the record alive after erase drops the one in the vector.
        std::shared_ptr<HandoverRecord> r = s.records[i];
        if (r->loose || r->due <= now) {
            if (r->state == HandoverState::Waiting && !r->loose) {
                auto bound = std::chrono::duration<double>(s.maxWaitSeconds.load());
                // Each late record gets a deadline of its own, so two of them at the default 300 s
                // can hold one Drain for up to 600 s. The steady clock keeps changes of the system
                // time out of it.
                auto deadline = std::chrono::steady_clock::now() +
                                std::chrono::duration_cast<std::chrono::steady_clock::duration>(bound);
                // The wait releases the mutex, which Post needs to deliver. The condition is
                // checked again on each wake because all slots share this one variable.
                bool came =
                    s.arrived.wait_until(lock, deadline, [&] { return r->state != HandoverState::Waiting; });
                if (!came) {
                    // From here on the record is no longer waited for, so a lost result costs one
                    // full wait and not one per frame.
                    r->loose = true;
                    warnings.push_back("MainThread: gave up waiting for a late result from another thread (" +
                                       std::to_string(s.maxWaitSeconds.load()) +
                                       " s); it is delivered when it comes");
                }
            }
            if (r->state == HandoverState::Abandoned) {
                // The next record moves into index i, so i stays as it is.
                s.records.erase(s.records.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            // The due time is tested again because Post may have raised it during the wait. With a
            // reservation at 10 due at 11, a Post with notBeforeSeconds 3 moves it to 13, and a
            // Drain at 11 leaves it queued.
            if (r->state == HandoverState::Posted && (r->loose || r->due <= now)) {
                taken.push_back(std::move(r->work));
                s.records.erase(s.records.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
        }
        ++i;  // not due yet, postponed while we waited, or loose and still out
    }
    return taken;
}

}  // namespace

// Runs on whichever thread drops the last copy. The notify lets a Drain blocked on this slot move
// on at once instead of sitting out its deadline.
detail::HandoverOwner::~HandoverOwner() {
    if (posted.load()) return;
    auto& s = State();
    {
        std::lock_guard lock(s.mutex);
        if (record->state == HandoverState::Waiting) record->state = HandoverState::Abandoned;
    }
    s.arrived.notify_all();
}

Handover Handover::Reserve(double delaySeconds) {
    Handover handover;
    auto& s = State();
    if (!s.fixedDelivery.load() || !MainThread::IsMainThread()) return handover;
    // The negated comparison also catches NaN, which would otherwise make a due time that no
    // comparison ever reaches.
    if (!(delaySeconds >= 0) || !std::isfinite(delaySeconds)) delaySeconds = 0;
    auto record = std::make_shared<HandoverRecord>();
    record->reservedAt = Time::unscaledTimeAsDouble();
    record->due = record->reservedAt + delaySeconds;
    {
        std::lock_guard lock(s.mutex);
        record->seq = s.nextSeq++;
        // Appending keeps the vector in reservation order, which is the order TakeDue delivers in;
        // it is not sorted by due time.
        s.records.push_back(record);
    }
    handover.owner_ = std::make_shared<detail::HandoverOwner>();
    handover.owner_->record = std::move(record);
    return handover;
}

void Handover::Post(std::function<void()> work, double notBeforeSeconds) const {
    if (!owner_) {
        MainThread::Post(std::move(work));
        return;
    }
    // The exchange lets exactly one caller through when several copies post at once, and tells the
    // owner's destructor that there is nothing to abandon.
    if (owner_->posted.exchange(true)) return;
    if (!work) work = [] {};  // the slot still counts as delivered
    auto& s = State();
    {
        std::lock_guard lock(s.mutex);
        HandoverRecord& r = *owner_->record;
        if (r.state != HandoverState::Waiting) return;  // dropped by Clear
        // The later time wins: reserved at 10 with a delay of 2, a value of 5 gives max(12, 15) =
        // 15, and a value of 1 leaves 12.
        if (notBeforeSeconds > 0 && std::isfinite(notBeforeSeconds))
            r.due = std::max(r.due, r.reservedAt + notBeforeSeconds);
        r.work = std::move(work);
        r.state = HandoverState::Posted;
    }
    s.arrived.notify_all();
}

void MainThread::Post(std::function<void()> work) {
    if (!work) return;
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.items.push_back(std::move(work));
}

void MainThread::Drain() {
    auto& s = State();
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(s.mutex);
        // The batch runs without the lock, since work may itself call Post, which takes the same
        // non-recursive mutex.
        batch.swap(s.items);
    }
    for (auto& work : batch)
        RunGuarded(work);

    std::vector<std::function<void()>> due;
    std::vector<std::string> warnings;
    {
        // Records are looked at after the batch has run, so a handover reserved by that work with
        // no delay can already be due in this Drain.
        std::unique_lock lock(s.mutex);
        if (s.records.empty()) return;
        due = TakeDue(s, lock, Time::unscaledTimeAsDouble(), warnings);
    }
    // Logged only now that the mutex is free, because log sinks are arbitrary callbacks that may
    // use this queue.
    for (const auto& text : warnings)
        Log::Warning(text);
    for (auto& work : due)
        RunGuarded(work);
}

void MainThread::BindToCurrentThread() {
    State().mainId = std::this_thread::get_id();
}

bool MainThread::IsMainThread() {
    return State().mainId.load() == std::this_thread::get_id();
}

size_t MainThread::Pending() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // Reservations with no work yet are left out of the count.
    size_t posted = static_cast<size_t>(std::count_if(
        s.records.begin(), s.records.end(), [](const auto& r) { return r->state == HandoverState::Posted; }));
    return s.items.size() + posted;
}

void MainThread::Clear() {
    auto& s = State();
    std::vector<std::function<void()>> dropped;
    std::vector<std::shared_ptr<HandoverRecord>> droppedRecords;
    {
        std::lock_guard lock(s.mutex);
        dropped.swap(s.items);
        droppedRecords.swap(s.records);
        // The Abandoned mark makes a later Post on a surviving Handover return without storing its
        // work.
        for (auto& r : droppedRecords)
            r->state = HandoverState::Abandoned;
    }
    s.arrived.notify_all();
    for (auto& r : droppedRecords)
        r->work = nullptr;  // outside the lock: a capture's destructor may post
}

void MainThread::SetFixedDelivery(bool on) {
    State().fixedDelivery = on;
}

bool MainThread::FixedDelivery() {
    return State().fixedDelivery.load();
}

void MainThread::SetMaxWaitSeconds(double seconds) {
    // Zero, negative, NaN and infinite values restore the default of 300 s.
    State().maxWaitSeconds = (seconds > 0 && std::isfinite(seconds)) ? seconds : kDefaultMaxWaitSeconds;
}

}  // namespace engine

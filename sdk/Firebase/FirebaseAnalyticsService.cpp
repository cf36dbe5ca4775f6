/*
 * Turns analytics calls into closures that either run at once or wait in Pending until Firebase is
 * ready. EnqueueOrRun decides by flushed_, which lock_ guards together with the queue. A queued
 * call also wires the listeners and asks FirebaseAutoInitializer for a check. Its outcome comes
 * back through OnFirebaseReady, which drains the queue, or OnFirebaseDependencyFailed, which
 * empties it.
 */
#include "sdk/Firebase/FirebaseAnalyticsService.h"

#include <exception>

#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "sdk/Firebase/FirebaseAutoInitializer.h"

using engine::Log;
using platform::firebase::FirebaseAnalytics;

namespace {

// The default argument is evaluated at the call site, so where describes the line that called
// RunLogged, not this helper.
void RunLogged(const std::function<void()>& action, const char* what,
               engine::SourceLocation where = engine::SourceLocation::current()) {
    engine::Guard(std::string("FirebaseAnalyticsService: ") + what + ":\n", action, where);
}

}  // namespace

void FirebaseAnalyticsService::LogEvent(const std::string& eventName) {
    LogEvent(eventName, {});
}

void FirebaseAnalyticsService::LogEvent(const std::string& eventName,
                                        const std::vector<Parameter>& parameters) {
    if (eventName.empty()) {
        Log::Warning("FirebaseAnalyticsService.LogEvent called with null/empty eventName.");
        return;
    }
    // Captured by value: the closure may run long after the caller's strings and parameters are
    // gone.
    EnqueueOrRun([eventName, parameters] {
        if (parameters.empty())
            FirebaseAnalytics::LogEvent(eventName);
        else
            FirebaseAnalytics::LogEvent(eventName, parameters);
    });
}

void FirebaseAnalyticsService::SetUserId(const std::string& userId) {
    EnqueueOrRun([userId] { FirebaseAnalytics::SetUserId(userId); });
}

void FirebaseAnalyticsService::SetUserProperty(const std::string& propertyName, const std::string& value) {
    EnqueueOrRun([propertyName, value] { FirebaseAnalytics::SetUserProperty(propertyName, value); });
}

void FirebaseAnalyticsService::WireUp() {
    if (!engine::MainThread::IsMainThread()) {
        // wirePosted_ keeps one hand-over in flight however many threads ask. It is cleared before
        // WireUp runs again, so a later request can post anew.
        if (!wirePosted_.exchange(true)) {
            engine::MainThread::Post([] {
                wirePosted_.store(false);
                WireUp();
            });
        }
        return;
    }
    // The exchange lets one call through; a second set of listeners would handle each outcome
    // twice.
    if (_wired.exchange(true)) return;
    FirebaseAutoInitializer::Ready().Add(
        [](std::shared_ptr<platform::firebase::FirebaseApp>) { OnFirebaseReady(); });
    FirebaseAutoInitializer::DependencyCheckFailed().Add(
        [](platform::firebase::DependencyStatus status) { OnFirebaseDependencyFailed(status); });
    // The ready event is not raised again for a late subscriber, so an already ready Firebase is
    // handled here.
    if (FirebaseAutoInitializer::IsReady()) OnFirebaseReady();
}

void FirebaseAnalyticsService::EnqueueOrRun(std::function<void()> action) {
    bool runNow = false;
    {
        // Testing flushed_ and queuing share one lock, so no action can slip into Pending after
        // FlushPending has found it empty and opened the direct path.
        std::lock_guard lock(lock_);
        runNow = flushed_;
        if (!runNow) Pending.push_back(std::move(action));
    }
    if (runNow) {
        RunLogged(action, "error while running analytics action");
        return;
    }
    // Done after the lock is released, because WireUp can reach FlushPending, which takes the same
    // non-recursive mutex.
    if (!_wired.load()) WireUp();
    FirebaseAutoInitializer::EnsureInitialized();
}

void FirebaseAnalyticsService::OnFirebaseReady() {
    FirebaseAnalytics::SetAnalyticsCollectionEnabled(true);
    FlushPending();
}

void FirebaseAnalyticsService::FlushPending() {
    // Taken out under the lock, run outside it; calls made meanwhile queue and are run by the next round,
    // so the order logged is the order sent. The queue is empty when calls start to go straight through.
    while (true) {
        std::deque<std::function<void()>> batch;
        {
            std::lock_guard lock(lock_);
            if (Pending.empty()) {
                flushed_ = true;
                return;
            }
            batch.swap(Pending);
        }
        for (auto& action : batch)
            RunLogged(action, "error while flushing queued action");
    }
}

// flushed_ stays false, so calls made after a failure queue again and ask for a fresh check.
void FirebaseAnalyticsService::OnFirebaseDependencyFailed(platform::firebase::DependencyStatus status) {
    size_t dropped = 0;
    {
        std::lock_guard lock(lock_);
        dropped = Pending.size();
        Pending.clear();
    }
    if (dropped > 0)
        Log::Warning("FirebaseAnalyticsService: dropping " + std::to_string(dropped) +
                     " queued analytics actions because Firebase is not available (" +
                     platform::firebase::ToString(status) + ").");
}

size_t FirebaseAnalyticsService::PendingCount() {
    std::lock_guard lock(lock_);
    return Pending.size();
}

void FirebaseAnalyticsService::ResetForTests() {
    std::lock_guard lock(lock_);
    Pending.clear();
    flushed_ = false;
    _wired.store(false);
    wirePosted_.store(false);
}

#pragma once
// Firebase Analytics for the rest of the system. A call made before Firebase is ready waits in a first-in,
// first-out queue that runs when it becomes ready and is emptied (with one warning) when a check fails; the
// queued call also starts a check. Any thread may call; once ready, calls run at once on the calling thread.
// Start-up hook: AutoWire before the first scene loads.
#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/Firebase.h"

class FirebaseAnalyticsService {
public:
    using Parameter = platform::firebase::Parameter;

    static void LogEvent(const std::string& eventName);
    // An empty array sends the plain event.
    static void LogEvent(const std::string& eventName, const std::vector<Parameter>& parameters);
    static void SetUserId(const std::string& userId);
    static void SetUserProperty(const std::string& propertyName, const std::string& value);

    // Main thread, once per process: listens to the initializer (and flushes now if Firebase is ready).
    static void WireUp();
    static void AutoWire() { WireUp(); }

    static size_t PendingCount();
    // Tests: empty queue, not wired, not ready.
    static void ResetForTests();

private:
    static void EnqueueOrRun(std::function<void()> action);
    static void OnFirebaseReady();
    static void FlushPending();
    static void OnFirebaseDependencyFailed(platform::firebase::DependencyStatus status);

    static inline std::mutex lock_;
    static inline std::deque<std::function<void()>> Pending;
    static inline bool flushed_ = false;  // the queue has run: calls go straight through
    static inline std::atomic<bool> _wired{false};
    static inline std::atomic<bool> wirePosted_{false};
};

#pragma once
// Brings Firebase up once per process: runs its dependency check (check and fix) and publishes the outcome.
// Start-up hooks: ResetState at subsystem registration, AutoInit before the first scene loads.
//
// The check starts on the main thread and one runs at a time; EnsureInitialized from another thread hands the
// start to the main thread. The outcome arrives on the main thread, where Ready and DependencyCheckFailed are
// raised (subscribe there).
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "engine/core/Callback.h"
#include "platform/Firebase.h"

class FirebaseAutoInitializer {
public:
    using DependencyStatus = platform::firebase::DependencyStatus;
    using FirebaseApp = platform::firebase::FirebaseApp;

    // Any thread. Starts one check unless Firebase is ready or a check is running (or about to start).
    static void EnsureInitialized();

    // Any thread.
    static bool IsReady() { return isReady_.load(std::memory_order_acquire); }
    static bool IsInitializing() { return _isInitializing.load(std::memory_order_acquire); }
    static DependencyStatus LastDependencyStatus() { return lastStatus_.load(std::memory_order_acquire); }
    static std::shared_ptr<FirebaseApp> App();

    // Main thread: raised once when a check passes / each time one fails, is cancelled or faults.
    static engine::Event<std::shared_ptr<FirebaseApp>>& Ready() { return ready_; }
    static engine::Event<DependencyStatus>& DependencyCheckFailed() { return dependencyCheckFailed_; }

    // Main thread. Not ready, no app, no subscribers, status UnavailableOther, no check running; the outcome
    // of a check started before is ignored.
    static void ResetState();
    // The start-up hook before the first scene loads.
    static void AutoInit() { EnsureInitialized(); }

private:
    static void StartCheck();
    static void OnCheckFinished(uint64_t generation, const platform::firebase::DependencyCheckResult& result);

    static inline std::atomic<bool> isReady_{false};
    static inline std::atomic<bool> _isInitializing{false};
    static inline std::atomic<bool> startPosted_{false};
    static inline std::atomic<DependencyStatus> lastStatus_{DependencyStatus::UnavailableOther};
    static inline std::atomic<uint64_t> generation_{0};
    static inline std::mutex appMutex_;
    static inline std::shared_ptr<FirebaseApp> app_;
    static inline engine::Event<std::shared_ptr<FirebaseApp>> ready_;
    static inline engine::Event<DependencyStatus> dependencyCheckFailed_;
};

/*
 * Runs the Firebase dependency check and turns its result into flags, a status, the app pointer
 * and one of two events. EnsureInitialized moves to the main thread, StartCheck claims the single
 * running slot, and OnCheckFinished publishes the outcome. A generation number ties each result to
 * the state that started it, so ResetState can disown a check still under way.
 */
#include "sdk/Firebase/FirebaseAutoInitializer.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"

using engine::Log;

std::shared_ptr<FirebaseAutoInitializer::FirebaseApp> FirebaseAutoInitializer::App() {
    std::lock_guard lock(appMutex_);
    return app_;
}

void FirebaseAutoInitializer::EnsureInitialized() {
    if (IsReady() || IsInitializing()) return;
    if (!engine::MainThread::IsMainThread()) {
        // One hand-over at a time; the main thread checks the flags again.
        if (!startPosted_.exchange(true)) {
            engine::MainThread::Post([] {
                startPosted_.store(false);
                EnsureInitialized();
            });
        }
        return;
    }
    StartCheck();
}

void FirebaseAutoInitializer::StartCheck() {
    // The exchange both tests and claims the slot. It stays claimed until OnCheckFinished or
    // ResetState releases it.
    if (IsReady() || _isInitializing.exchange(true)) return;
    uint64_t generation = generation_.load();
    platform::firebase::FirebaseApp::CheckAndFixDependenciesAsync(
        [generation](const platform::firebase::DependencyCheckResult& result) {
            OnCheckFinished(generation, result);
        });
}

void FirebaseAutoInitializer::OnCheckFinished(uint64_t generation,
                                              const platform::firebase::DependencyCheckResult& result) {
    if (generation != generation_.load()) return;  // started before a reset
    // Released before the events are raised, so a failure listener may call EnsureInitialized and
    // start another check.
    _isInitializing.store(false, std::memory_order_release);
    if (result.IsFaulted() || result.IsCanceled()) {
        if (result.IsFaulted())
            Log::Error("Firebase dependency check failed with exception:\n" + result.exception);
        else
            Log::Error("Firebase dependency check was canceled.");
        // A fault or cancellation carries no usable status, so it is reported as UnavailableOther.
        // The status is stored before the event, so listeners that read LastDependencyStatus see
        // the new one.
        lastStatus_.store(DependencyStatus::UnavailableOther, std::memory_order_release);
        dependencyCheckFailed_.Invoke(DependencyStatus::UnavailableOther);
        return;
    }
    lastStatus_.store(result.status, std::memory_order_release);
    if (result.status != DependencyStatus::Available) {
        Log::Error(std::string("Could not resolve all Firebase dependencies: ") +
                   platform::firebase::ToString(result.status));
        dependencyCheckFailed_.Invoke(result.status);
        return;
    }
    auto app = platform::firebase::FirebaseApp::DefaultInstance();
    {
        std::lock_guard lock(appMutex_);
        app_ = app;
    }
    // Set after app_ is stored: a thread that sees IsReady return true then finds the app already
    // published.
    isReady_.store(true, std::memory_order_release);
    Log::Info("Firebase initialized successfully.");
    ready_.Invoke(app);
}

void FirebaseAutoInitializer::ResetState() {
    // Raised first, so a result from an earlier check no longer matches. startPosted_ is left
    // alone, as a queued hand-over clears it itself.
    ++generation_;
    isReady_.store(false);
    {
        std::lock_guard lock(appMutex_);
        app_.reset();
    }
    ready_.Clear();
    dependencyCheckFailed_.Clear();
    lastStatus_.store(DependencyStatus::UnavailableOther);
    _isInitializing.store(false);
}

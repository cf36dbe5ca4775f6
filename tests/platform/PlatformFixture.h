#pragma once
// Shared set-up for the stand-in tests: a clean platform, engine clock and main-thread queue per test, and
// recorders for callbacks that arrive on other threads.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Time.h"
#include "platform/AdPresenter.h"
#include "platform/Platform.h"

namespace platform_test {

class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::MainThread::BindToCurrentThread();
        engine::MainThread::Clear();
        engine::Time::Reset();
        platform::Platform::ResetForTests();
    }
    void TearDown() override {
        platform::Platform::ResetForTests();
        platform::Platform::Shutdown();
        engine::MainThread::Clear();
    }
    // Frames of 1/90 s: clock, platform update, worker idle, main-thread drain.
    static void Step(double seconds) { platform::Platform::StepForTests(seconds); }
};

// What arrived, on which thread, in which order.
class CallLog {
public:
    struct Call {
        std::string name;
        bool onMain;
    };
    void Add(std::string name) {
        std::lock_guard lock(mutex_);
        calls_.push_back({std::move(name), engine::MainThread::IsMainThread()});
    }
    std::vector<std::string> Names() const {
        std::lock_guard lock(mutex_);
        std::vector<std::string> out;
        for (const auto& c : calls_)
            out.push_back(c.name);
        return out;
    }
    std::vector<Call> Calls() const {
        std::lock_guard lock(mutex_);
        return calls_;
    }
    int OnMainCount() const {
        std::lock_guard lock(mutex_);
        int n = 0;
        for (const auto& c : calls_)
            n += c.onMain ? 1 : 0;
        return n;
    }
    size_t Size() const {
        std::lock_guard lock(mutex_);
        return calls_.size();
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        calls_.clear();
    }

private:
    mutable std::mutex mutex_;
    std::vector<Call> calls_;
};

// A presenter a test drives by hand (main thread only).
class ManualPresenter : public platform::AdPresenter {
public:
    void ShowFullScreen(const platform::FullScreenAd& ad, platform::FullScreenCallbacks callbacks) override {
        shown.push_back(ad);
        open = std::move(callbacks);
    }
    void ShowBanner(bool visible) override { banner.push_back(visible); }
    void Click() {
        if (open.onClicked) open.onClicked();
    }
    void Reward() {
        if (open.onRewardGranted) open.onRewardGranted();
    }
    void Close() {
        auto callbacks = open;
        if (callbacks.onClosed) callbacks.onClosed();
    }

    std::vector<platform::FullScreenAd> shown;
    platform::FullScreenCallbacks open;
    std::vector<bool> banner;
};

}  // namespace platform_test

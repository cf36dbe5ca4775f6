#include "platform/Platform.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "platform/AdStage.h"
#include "platform/Internal.h"
#include "platform/Scheduler.h"
#include "platform/Trace.h"

namespace platform {
namespace {

struct PlatformState {
    std::mutex configMutex;
    PlatformConfig config;
    std::mutex presenterMutex;
    std::shared_ptr<AdPresenter> presenter = std::make_shared<AutoCloseAdPresenter>();
    std::atomic<bool> headless{false};
};

PlatformState& P() {
    static PlatformState* state = new PlatformState();
    return *state;
}

}  // namespace

std::unique_lock<std::mutex> Platform::LockConfig() {
    return std::unique_lock(P().configMutex);
}
PlatformConfig& Platform::ConfigRef() {
    return P().config;
}

void Platform::InitFromOptions(const std::string& configPath, const std::string& tracePath, bool headless) {
    SetHeadless(headless);
    // A headless run replays the same way every time: the worker's callbacks land at fixed frames.
    Scheduler::SetLockstep(headless);
    if (!tracePath.empty()) SetTraceFile(tracePath);
    if (!configPath.empty()) LoadConfigFile(configPath);
    engine::Log::Info(std::string("platform: desktop stand-ins ready") + (headless ? " (headless)" : "") +
                      (configPath.empty() ? "" : ", config " + configPath) +
                      (tracePath.empty() ? "" : ", trace " + tracePath));
}

bool Platform::Configure(const nlohmann::ordered_json& config) {
    std::lock_guard lock(P().configMutex);
    return ApplyConfig(config, P().config);
}

bool Platform::LoadConfigFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        engine::Log::Error("platform config: cannot read " + path + "; the stand-ins keep their defaults");
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::ordered_json json;
    try {
        json = nlohmann::ordered_json::parse(text.str());
    } catch (const std::exception& e) {
        engine::Log::Error("platform config: " + path + " is not valid JSON (" + e.what() +
                           "); the stand-ins keep their defaults");
        return false;
    }
    bool ok = Configure(json);
    if (!ok) engine::Log::Error("platform config: " + path + " has rejected fields (above); the run goes on");
    return ok;
}

PlatformConfig Platform::Config() {
    std::lock_guard lock(P().configMutex);
    return P().config;
}

void Platform::EditConfig(const std::function<void(PlatformConfig&)>& edit) {
    std::lock_guard lock(P().configMutex);
    edit(P().config);
}

bool Platform::SetTraceFile(const std::string& path) {
    return Trace::SetFile(path);
}

void Platform::SetHeadless(bool headless) {
    P().headless = headless;
}
bool Platform::Headless() {
    return P().headless;
}

void Platform::SetPresenter(std::shared_ptr<AdPresenter> presenter) {
    std::lock_guard lock(P().presenterMutex);
    P().presenter = presenter ? std::move(presenter) : std::make_shared<AutoCloseAdPresenter>();
}

std::shared_ptr<AdPresenter> Platform::Presenter() {
    std::lock_guard lock(P().presenterMutex);
    return P().presenter;
}

void Platform::Update() {
    if (!engine::MainThread::IsMainThread()) {
        engine::Log::Error("platform: Update called off the main thread; ignored");
        return;
    }
    Scheduler::Advance();
    if (auto presenter = Presenter()) presenter->Update(Scheduler::Now());
}

void Platform::NotifyApplicationPause(bool paused) {
    detail::RaiseAppStateChanged(paused);
}

void Platform::ClickBanner() {
    detail::AdStage::ClickBanner();
}

void Platform::SetPackageInstalled(const std::string& packageName, bool installed) {
    std::lock_guard lock(P().configMutex);
    auto& list = P().config.installedPackages;
    std::erase(list, packageName);
    if (installed) list.push_back(packageName);
}

void Platform::PushRemoteConfigs(const nlohmann::ordered_json& values) {
    bool ok = Configure(nlohmann::ordered_json{{"gameAnalytics", {{"remoteConfigs", values}}}});
    if (ok) detail::RemoteConfigsPushed();
}

void Platform::WaitIdle() {
    Scheduler::WaitIdle();
}

void Platform::StepForTests(double seconds) {
    constexpr float kFrame = 1.0f / 90.0f;
    int frames = std::max(1, engine::SafeRoundToInt(seconds / kFrame));
    for (int i = 0; i < frames; ++i) {
        engine::Time::BeginFrame(kFrame);
        Update();
        WaitIdle();
        engine::MainThread::Drain();
    }
}

void Platform::ResetForTests() {
    Scheduler::Clear();  // first: held items are dropped, not run by leaving lockstep
    Scheduler::SetLockstep(false);
    detail::AdStage::Reset();
    detail::ResetMobileAds();
    detail::ResetGameAnalytics();
    detail::ResetFirebase();
    detail::ResetFacebook();
    detail::ResetVendorAds();
    detail::ResetJava();
    {
        std::lock_guard lock(P().configMutex);
        P().config = PlatformConfig{};
    }
    SetPresenter(nullptr);
    SetHeadless(false);
    Trace::SetFile("");
}

void Platform::Shutdown() {
    Scheduler::Stop();
    Trace::SetFile("");
}

}  // namespace platform

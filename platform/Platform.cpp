#include "platform/Platform.h"

#include <algorithm>
#include <atomic>

#include "engine/app/Application.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/json/Json.h"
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

// The state is never freed, so worker callbacks that run during static destruction still find it
// valid.
PlatformState& P() {
    static PlatformState* state = new PlatformState();
    return *state;
}

// Moves the configured installs whose time has come into the installed packages, in time order.
void InstallDuePackages() {
    double now = Scheduler::Now();
    std::vector<std::string> due;
    {
        std::lock_guard lock(P().configMutex);
        auto& pending = P().config.packageInstalls;
        if (pending.empty()) return;
        std::stable_sort(pending.begin(), pending.end(),
                         [](const PackageInstall& a, const PackageInstall& b) { return a.at < b.at; });
        auto& installed = P().config.installedPackages;
        // With now at 5 and installs at 3, 5 and 8, the first two move and the last waits for a
        // later frame. The stable sort keeps the configured order for equal times.
        while (!pending.empty() && pending.front().at <= now) {
            const std::string& name = pending.front().package;
            if (std::find(installed.begin(), installed.end(), name) == installed.end())
                installed.push_back(name);
            // `name` refers into pending, so it has to be copied before the erase. A package that
            // was already installed is still reported.
            due.push_back(name);
            pending.erase(pending.begin());
        }
    }
    for (const auto& name : due) {
        engine::Log::Info("platform: " + name + " is installed now");
        Trace::Write("application", "PackageInstalled", nlohmann::ordered_json::array({name}));
    }
}

// The trace keeps its own copy of the id it masks: it must not take the configuration's lock.
void ShareAdvertisingId() {
    std::string id;
    {
        std::lock_guard lock(P().configMutex);
        id = P().config.device.advertisingId.value_or("");
    }
    Trace::SetAdvertisingId(std::move(id));
}

}  // namespace

std::unique_lock<std::mutex> Platform::LockConfig() {
    return std::unique_lock(P().configMutex);
}
// Takes no lock itself: hold the one from LockConfig for as long as the reference is used.
PlatformConfig& Platform::ConfigRef() {
    return P().config;
}

void Platform::InitFromOptions(const std::string& configPath, const std::string& tracePath, bool headless) {
    SetHeadless(headless);
    // A headless run replays the same way every time: the worker's callbacks land at fixed frames.
    Scheduler::SetLockstep(headless);
    ShareAdvertisingId();
    if (!tracePath.empty()) SetTraceFile(tracePath);
    // Links the app opens or refuses are the outside world too: a store link opens the phone's store.
    engine::Application::SetUrlListener([](const std::string& url, bool opened, const std::string& note) {
        constexpr size_t kMaxTraced = 2048;
        // A 3000-byte link is traced as its first 2048 bytes plus "...".
        std::string shown = url.size() > kMaxTraced ? url.substr(0, kMaxTraced) + "..." : url;
        Trace::Write("application", "OpenURL", nlohmann::ordered_json::array({shown, opened, note}));
    });
    // The result is not checked: LoadConfigFile logs a bad file and startup goes on.
    if (!configPath.empty()) LoadConfigFile(configPath);
    engine::Log::Info(std::string("platform: desktop stand-ins ready") + (headless ? " (headless)" : "") +
                      (configPath.empty() ? "" : ", config " + configPath) +
                      (tracePath.empty() ? "" : ", trace " + tracePath));
}

bool Platform::Configure(const nlohmann::ordered_json& config) {
    bool ok = false;
    {
        std::lock_guard lock(P().configMutex);
        ok = ApplyConfig(config, P().config);
    }
    // Must follow the locked block, because it takes configMutex again and that mutex is not
    // recursive.
    ShareAdvertisingId();
    return ok;
}

bool Platform::LoadConfigFile(const std::string& path) {
    // Reading and parsing happen before the lock is taken, and a failure in either returns with
    // the configuration untouched.
    auto text = engine::ReadFile(path);
    if (!text) {
        engine::Log::Error("platform config: cannot read " + path + "; the stand-ins keep their defaults");
        return false;
    }
    std::string reason;
    auto json = engine::ParseJson(*text, &reason);
    if (!json) {
        engine::Log::Error("platform config: " + path + " is not valid JSON (" + reason +
                           "); the stand-ins keep their defaults");
        return false;
    }
    bool ok = false;
    {
        std::lock_guard lock(P().configMutex);
        ok = ApplyConfig(*json, P().config, path);
    }
    if (!ok) engine::Log::Error("platform config: " + path + " has rejected fields (above); the run goes on");
    return ok;
}

PlatformConfig Platform::Config() {
    std::lock_guard lock(P().configMutex);
    return P().config;
}

void Platform::EditConfig(const std::function<void(PlatformConfig&)>& edit) {
    {
        std::lock_guard lock(P().configMutex);
        // Runs with configMutex held, so `edit` must not call Config, Configure or
        // SetPackageInstalled: that would deadlock.
        edit(P().config);
    }
    ShareAdvertisingId();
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
    // Null brings back the auto-closing presenter, which ResetForTests relies on; the stored
    // pointer is never null.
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
    InstallDuePackages();
    // The copied pointer keeps the presenter alive through this call even if another thread
    // replaces it.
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
    // Erasing first leaves exactly one entry when the package was already listed; it moves to the
    // end.
    std::erase(list, packageName);
    if (installed) list.push_back(packageName);
}

void Platform::PushRemoteConfigs(const nlohmann::ordered_json& values) {
    // Wraps the values as {"gameAnalytics": {"remoteConfigs": ...}} so they take the normal
    // configuration path; the event hook runs only if they are accepted.
    bool ok = Configure(nlohmann::ordered_json{{"gameAnalytics", {{"remoteConfigs", values}}}});
    if (ok) detail::RemoteConfigsPushed();
}

void Platform::WaitIdle() {
    Scheduler::WaitIdle();
}

void Platform::StepForTests(double seconds) {
    constexpr float kFrame = 1.0f / 90.0f;
    // One second gives 90 frames; 0 or 0.001 seconds rounds to 0 and is raised to one frame.
    int frames = std::max(1, engine::SafeRoundToInt(seconds / kFrame));
    for (int i = 0; i < frames; ++i) {
        engine::Time::BeginFrame(kFrame);
        // The order matters: WaitIdle lets the worker finish what Update released, and Drain then
        // runs the main-thread work those callbacks posted, within the same frame. Off the main
        // thread Update does nothing.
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
    ShareAdvertisingId();
    SetPresenter(nullptr);
    SetHeadless(false);
    Trace::SetFile("");
}

void Platform::Shutdown() {
    // Stopped before the trace file changes, because its tasks write trace lines and a late one
    // would miss the file.
    Scheduler::Stop();
    Trace::SetFile("");
}

}  // namespace platform

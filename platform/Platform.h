#pragma once
// The desktop stand-ins for the phone SDKs and Java classes: configuration, clock, presenter and trace.
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/AdPresenter.h"
#include "platform/PlatformConfig.h"

namespace platform {

class Platform {
public:
    // One call for the app: headless flag, the --platform file (empty: defaults) and the --platform-trace
    // file (empty: none). A bad file is logged and the run goes on with defaults.
    static void InitFromOptions(const std::string& configPath, const std::string& tracePath, bool headless);

    // Applies the fields present onto the current configuration (see PlatformConfig.h); false when any field
    // was rejected (each is logged by name and keeps its value).
    static bool Configure(const nlohmann::ordered_json& config);
    // False when the file cannot be read or parsed (logged; nothing changes) or a field was rejected.
    static bool LoadConfigFile(const std::string& path);
    static PlatformConfig Config();
    // Tests: change the configuration in place.
    static void EditConfig(const std::function<void(PlatformConfig&)>& edit);
    // Any thread: read one value without copying the whole configuration.
    template <class F>
    static auto ReadConfig(F&& read) {
        std::unique_lock lock = LockConfig();
        return read(ConfigRef());
    }

    static bool SetTraceFile(const std::string& path);

    static void SetHeadless(bool headless);
    static bool Headless();
    // Main thread. Null puts back the default AutoCloseAdPresenter.
    static void SetPresenter(std::shared_ptr<AdPresenter> presenter);
    static std::shared_ptr<AdPresenter> Presenter();

    // Main thread, once per frame: advances the stand-ins' clock, runs what is due (callbacks go out on the
    // worker where the real SDK calls back off the main thread), then updates the presenter.
    static void Update();

    // Main thread: the app went to the background (true) or came back (false); the ad SDK's app-state
    // notifier tells its subscribers.
    static void NotifyApplicationPause(bool paused);
    // A tap on the banner strip.
    static void ClickBanner();
    // Whether another app counts as installed and launchable.
    static void SetPackageInstalled(const std::string& packageName, bool installed);
    // Replaces the analytics SDK's remote values; once it is initialised it raises its updated event again.
    static void PushRemoteConfigs(const nlohmann::ordered_json& values);

    // Blocks until the worker has run everything queued.
    static void WaitIdle();
    // Tests: runs frames of 1/90 s for `seconds`: engine clock, Update, worker idle, main-thread drain.
    static void StepForTests(double seconds);
    // Tests: defaults, no trace file, default presenter, every stand-in back to its first state.
    static void ResetForTests();
    // Joins the worker and closes the trace file.
    static void Shutdown();

private:
    static std::unique_lock<std::mutex> LockConfig();
    static PlatformConfig& ConfigRef();
};

}  // namespace platform

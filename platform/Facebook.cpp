/*
 * Simulates the SDK's start-up: Init schedules a completion that sets a shared flag, which
 * IsInitialized and ActivateApp then read.
 */
#include "platform/Facebook.h"

#include <atomic>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "platform/Internal.h"
#include "platform/Platform.h"
#include "platform/Scheduler.h"
#include "platform/Trace.h"

namespace platform {
namespace {
std::atomic<bool> g_initialized{false};
}

void FB::Init(std::function<void()> onInitComplete) {
    Trace::Write("facebook", "Init", nlohmann::ordered_json::array());
    auto cfg = Platform::ReadConfig([](const PlatformConfig& c) { return c.facebook; });
    // The settings are copied at the call, so a config change during the delay does not alter this
    // outcome.
    Scheduler::After(cfg.initDelay, [cfg, onInitComplete = std::move(onInitComplete)] {
        // A failed attempt leaves the flag alone, so an earlier success stands. The completion
        // runs either way, and the caller must ask IsInitialized.
        if (cfg.initSucceeds) g_initialized = true;
        Trace::Write("facebook", "Init.complete", nlohmann::ordered_json::array({g_initialized.load()}));
        if (onInitComplete) onInitComplete();
    });
}

bool FB::IsInitialized() {
    return g_initialized;
}

void FB::ActivateApp() {
    Trace::Write("facebook", "ActivateApp", nlohmann::ordered_json::array());
    if (!g_initialized) engine::Log::Warning("Facebook: ActivateApp before the SDK is initialised; not sent");
}

namespace detail {
void ResetFacebook() {
    g_initialized = false;
}
}  // namespace detail

}  // namespace platform

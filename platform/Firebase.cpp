/*
 * Simulates the dependency check and records analytics calls in the trace. A check turns the
 * configured outcome name into a result at once, but delivers it through the scheduler after the
 * configured delay. An Available result sets a shared flag, and analytics calls made before that
 * are still traced, with a single warning for the first.
 */
#include "platform/Firebase.h"

#include <atomic>
#include <mutex>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "platform/Internal.h"
#include "platform/Platform.h"
#include "platform/Scheduler.h"
#include "platform/Trace.h"

namespace platform::firebase {
namespace {

using Json = nlohmann::ordered_json;

// Both name lookups walk this table and compare with ToString, so a new status has to be added
// here and in that switch to be recognised.
constexpr DependencyStatus kStatuses[] = {
    DependencyStatus::Available,
    DependencyStatus::UnavailableDisabled,
    DependencyStatus::UnavailableInvalid,
    DependencyStatus::UnavailableMissing,
    DependencyStatus::UnavailablePermission,
    DependencyStatus::UnavailableUpdaterequired,
    DependencyStatus::UnavailableUpdating,
    DependencyStatus::UnavailableOther,
};

std::atomic<bool> g_passed{false};  // a check has completed with Available
std::atomic<bool> g_warned{false};

// A name that matches nothing keeps the defaults, so it gives a completed check with
// UnavailableOther.
DependencyCheckResult ResultFor(const std::string& name) {
    DependencyCheckResult r;
    if (name == "Faulted") {
        r.state = DependencyCheckResult::State::Faulted;
        r.exception = "System.AggregateException: the dependency check failed (desktop fault)";
    } else if (name == "Cancelled") {
        r.state = DependencyCheckResult::State::Cancelled;
    } else {
        for (auto s : kStatuses) {
            if (name == ToString(s)) r.status = s;
        }
    }
    return r;
}

// Analytics before a passed check is what the start-up queue is there to prevent; say so once.
void Analytics(const char* call, Json args) {
    Trace::Write("firebase", call, std::move(args));
    // The order of the tests matters: g_warned is touched only while no check has passed. The
    // exchange returns the old value in one atomic step, so of several threads arriving together
    // just one logs.
    if (!g_passed && !g_warned.exchange(true)) {
        engine::Log::Warning(std::string("Firebase: ") + call + " before the dependency check passed");
    }
}

}  // namespace

const char* ToString(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission:
            return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdaterequired:
            return "UnavailableUpdaterequired";
        case DependencyStatus::UnavailableUpdating:
            return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    // Reached only by a value outside the enum, such as a cast integer.
    return "UnavailableOther";
}

// Accepts the same names that ResultFor tells apart, so a name that passes here never falls back
// to the defaults there.
bool IsDependencyCheckName(const std::string& name) {
    if (name == "Faulted" || name == "Cancelled") return true;
    for (auto s : kStatuses) {
        if (name == ToString(s)) return true;
    }
    return false;
}

void FirebaseApp::CheckAndFixDependenciesAsync(
    std::function<void(const DependencyCheckResult&)> continuation) {
    Trace::Write("firebase", "CheckAndFixDependenciesAsync", Json::array());
    auto cfg = Platform::ReadConfig([](const PlatformConfig& c) { return c.firebase; });
    // Resolved now and captured by value, so later config changes do not reach a check already
    // under way.
    DependencyCheckResult result = ResultFor(cfg.dependencyCheck);
    Scheduler::After(cfg.checkDelay, [result, continuation = std::move(continuation)] {
        if (result.state == DependencyCheckResult::State::Completed &&
            result.status == DependencyStatus::Available) {
            // Set before the continuation runs, so analytics calls made from inside it do not
            // warn. A later check that fails does not clear it.
            g_passed = true;
        }
        Json outcome = result.IsFaulted()    ? Json("Faulted")
                       : result.IsCanceled() ? Json("Cancelled")
                                             : Json(ToString(result.status));
        Trace::Write("firebase", "CheckAndFixDependenciesAsync.complete", Json::array({outcome}));
        if (continuation) continuation(result);
    });
}

// Each call returns the same instance. The static holds a pointer that is never deleted, so the
// app outlives static destruction.
std::shared_ptr<FirebaseApp> FirebaseApp::DefaultInstance() {
    static auto* app = new std::shared_ptr<FirebaseApp>(std::make_shared<FirebaseApp>("[DEFAULT]"));
    return *app;
}

void FirebaseAnalytics::SetAnalyticsCollectionEnabled(bool enabled) {
    Analytics("SetAnalyticsCollectionEnabled", Json::array({enabled}));
}

void FirebaseAnalytics::LogEvent(const std::string& name) {
    Analytics("LogEvent", Json::array({name}));
}

void FirebaseAnalytics::LogEvent(const std::string& name, const std::vector<Parameter>& parameters) {
    Json params = Json::object();
    for (const auto& p : parameters) {
        // The visit keeps the stored type: a value of 3 is written as the number 3, not as "3". A
        // name given twice keeps the last value.
        std::visit([&](const auto& v) { params[p.Name] = v; }, p.Value);
    }
    // Json::array is spelled out because a bare braced pair that starts with a string would be
    // read as an object. An empty parameter list still adds {} as the second element.
    Analytics("LogEvent", Json::array({name, params}));
}

void FirebaseAnalytics::SetUserId(const std::string& userId) {
    Analytics("SetUserId", Json::array({userId}));
}

void FirebaseAnalytics::SetUserProperty(const std::string& name, const std::string& property) {
    Analytics("SetUserProperty", Json::array({name, property}));
}

}  // namespace platform::firebase

namespace platform::detail {

// Clearing g_warned as well lets the next early analytics call warn again.
void ResetFirebase() {
    firebase::g_passed = false;
    firebase::g_warned = false;
}

}  // namespace platform::detail

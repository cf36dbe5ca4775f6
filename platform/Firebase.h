#pragma once
// Stand-in for Firebase: the dependency check (continued on the main thread with one of its outcomes) and
// Analytics (collection switch, events with and without parameters, user id, user property). Analytics calls
// may come from any thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace platform::firebase {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdaterequired,
    UnavailableUpdating,
    UnavailableOther,
};
const char* ToString(DependencyStatus status);

// The finished check: completed with a status, faulted with an exception's text, or cancelled.
struct DependencyCheckResult {
    enum class State { Completed, Faulted, Cancelled };
    State state = State::Completed;
    DependencyStatus status = DependencyStatus::UnavailableOther;  // meaningful when completed
    std::string exception;                                         // when faulted

    bool IsFaulted() const { return state == State::Faulted; }
    bool IsCanceled() const { return state == State::Cancelled; }
};

// The names the configuration may give: the statuses, "Faulted" and "Cancelled".
bool IsDependencyCheckName(const std::string& name);

class FirebaseApp {
public:
    // Any thread. The continuation runs on the main thread (inside Platform::Update) after the configured
    // delay.
    static void CheckAndFixDependenciesAsync(std::function<void(const DependencyCheckResult&)> continuation);
    // The default app.
    static std::shared_ptr<FirebaseApp> DefaultInstance();
    const std::string& Name() const { return name_; }

    explicit FirebaseApp(std::string name) : name_(std::move(name)) {}

private:
    std::string name_;
};

struct Parameter {
    Parameter(std::string name, std::string value) : Name(std::move(name)), Value(std::move(value)) {}
    Parameter(std::string name, const char* value) : Name(std::move(name)), Value(std::string(value)) {}
    Parameter(std::string name, int value) : Name(std::move(name)), Value(int64_t{value}) {}
    Parameter(std::string name, int64_t value) : Name(std::move(name)), Value(value) {}
    Parameter(std::string name, double value) : Name(std::move(name)), Value(value) {}
    std::string Name;
    std::variant<std::string, int64_t, double> Value;
};

class FirebaseAnalytics {
public:
    static void SetAnalyticsCollectionEnabled(bool enabled);
    static void LogEvent(const std::string& name);
    static void LogEvent(const std::string& name, const std::vector<Parameter>& parameters);
    static void SetUserId(const std::string& userId);
    static void SetUserProperty(const std::string& name, const std::string& property);
};

}  // namespace platform::firebase

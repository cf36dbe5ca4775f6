#pragma once
// Every call into a stand-in and every callback out of it, as one JSON object per line:
//   {"t": game seconds, "sdk": "...", "call": "...", "args": [...], "thread": "main"|"worker"}
// written to the trace file (when set) and to every live TraceCapture.
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {

struct TraceEntry {
    double t = 0;
    std::string sdk;
    std::string call;
    nlohmann::ordered_json args = nlohmann::ordered_json::array();
    std::string thread;

    nlohmann::ordered_json ToJson() const;
};

class Trace {
public:
    // Any thread. `args` should be a JSON array.
    static void Write(std::string_view sdk, std::string_view call, nlohmann::ordered_json args);
    // Truncates and opens `path` (empty: stop writing). Returns false, with an error log, when it cannot open
    // it.
    static bool SetFile(const std::string& path);
    static std::string File();
    // Any thread. The device's advertising id: the trace file shows it masked (AdvertisingId) in every text
    // of a later entry; captures keep it whole. Empty hides nothing.
    static void SetAdvertisingId(std::string id);
};

// Collects the trace entries written while it lives; for tests.
class TraceCapture {
public:
    TraceCapture();
    ~TraceCapture();
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;

    std::vector<TraceEntry> Entries() const;
    // Entries of `sdk` whose call is exactly `call` (any call when empty).
    std::vector<TraceEntry> Find(std::string_view sdk, std::string_view call = {}) const;
    int Count(std::string_view sdk, std::string_view call = {}) const {
        return static_cast<int>(Find(sdk, call).size());
    }
    // The calls of `sdk` in order ("sdk call" for every sdk when `sdk` is empty).
    std::vector<std::string> Calls(std::string_view sdk = {}) const;
    void Clear();

private:
    friend class Trace;
    void Add(const TraceEntry& entry);
    mutable std::mutex mutex_;
    std::vector<TraceEntry> entries_;
};

}  // namespace platform

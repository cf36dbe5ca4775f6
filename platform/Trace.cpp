/*
 * Each call becomes one TraceEntry, which Write sends as a JSON line to the open file, if there is
 * one, and as a copy to each registered TraceCapture. The file, its path, the captures and the id
 * to mask sit in one process-wide state behind one mutex. Every capture guards its own entries
 * with a second mutex, always taken after the shared one when both are needed.
 */
#include "platform/Trace.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "platform/AdvertisingId.h"
#include "platform/Scheduler.h"

namespace platform {
namespace {

// The mutex guards every other field. The capture pointers are not owned: each capture adds and
// removes itself.
struct TraceState {
    std::mutex mutex;
    std::ofstream file;
    std::string path;
    std::vector<TraceCapture*> captures;
    std::string advertisingId;
};

// Never deleted, so a write during static destruction still finds a live mutex and file.
TraceState& TS() {
    static TraceState* state = new TraceState();
    return *state;
}

// Walks arrays and objects down to their string values; object keys stay as they are. The id must
// not be empty, because an empty search text is found in every string.
void MaskStrings(nlohmann::ordered_json& node, const std::string& id) {
    if (node.is_string()) {
        const std::string& text = node.get_ref<const std::string&>();
        if (text.find(id) != std::string::npos) node = AdvertisingId::MaskIn(text, id);
    } else if (node.is_array() || node.is_object()) {
        for (auto& child : node)
            MaskStrings(child, id);
    }
}

}  // namespace

nlohmann::ordered_json TraceEntry::ToJson() const {
    nlohmann::ordered_json j;
    j["t"] = t;
    j["sdk"] = sdk;
    j["call"] = call;
    j["args"] = args;
    j["thread"] = thread;
    return j;
}

void Trace::Write(std::string_view sdk, std::string_view call, nlohmann::ordered_json args) {
    TraceEntry entry;
    // Frame times are sums of float steps; a tenth of a millisecond is all a reader needs.
    entry.t = std::round(Scheduler::TraceTime() * 10000.0) / 10000.0;
    entry.sdk = std::string(sdk);
    entry.call = std::string(call);
    // A lone value is wrapped, so "x" is written as ["x"] and readers can rely on an array.
    entry.args = args.is_array() ? std::move(args) : nlohmann::ordered_json::array({std::move(args)});
    entry.thread = engine::MainThread::IsMainThread() ? "main" : "worker";
    auto& s = TS();
    // Held until the captures are served: lines and captured entries keep the same order, and no
    // capture can be destroyed during its Add.
    std::lock_guard lock(s.mutex);
    if (s.file.is_open()) {
        // The file leaves the process, so the advertising id is masked there; the captures see what the
        // stand-ins really received.
        nlohmann::ordered_json line = entry.ToJson();
        if (!s.advertisingId.empty()) MaskStrings(line["args"], s.advertisingId);
        // Replacement keeps a line for a call whose arguments carry bytes that are not UTF-8.
        s.file << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
        s.file.flush();
    }
    for (auto* capture : s.captures)
        capture->Add(entry);
}

bool Trace::SetFile(const std::string& path) {
    auto& s = TS();
    std::lock_guard lock(s.mutex);
    // An fstream that is already open refuses a second open. The path is cleared too, so File()
    // returns an empty string after a failure.
    if (s.file.is_open()) s.file.close();
    s.path.clear();
    if (path.empty()) return true;
    s.file.open(path, std::ios::out | std::ios::trunc);
    if (!s.file.is_open()) {
        engine::Log::Error("platform: cannot open the trace file " + path + "; no trace is written");
        return false;
    }
    s.path = path;
    return true;
}

void Trace::SetAdvertisingId(std::string id) {
    auto& s = TS();
    std::lock_guard lock(s.mutex);
    s.advertisingId = std::move(id);
}

std::string Trace::File() {
    auto& s = TS();
    std::lock_guard lock(s.mutex);
    return s.path;
}

TraceCapture::TraceCapture() {
    auto& s = TS();
    std::lock_guard lock(s.mutex);
    s.captures.push_back(this);
}

// Waits for a Write in progress; after the erase no later Write can reach this object.
TraceCapture::~TraceCapture() {
    auto& s = TS();
    std::lock_guard lock(s.mutex);
    std::erase(s.captures, this);
}

void TraceCapture::Add(const TraceEntry& entry) {
    std::lock_guard lock(mutex_);
    entries_.push_back(entry);
}

std::vector<TraceEntry> TraceCapture::Entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
}

// Unlike in Calls, an empty sdk is no wildcard here.
std::vector<TraceEntry> TraceCapture::Find(std::string_view sdk, std::string_view call) const {
    std::lock_guard lock(mutex_);
    std::vector<TraceEntry> out;
    for (const auto& e : entries_) {
        if (e.sdk == sdk && (call.empty() || e.call == call)) out.push_back(e);
    }
    return out;
}

std::vector<std::string> TraceCapture::Calls(std::string_view sdk) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (const auto& e : entries_) {
        if (sdk.empty()) {
            out.push_back(e.sdk + " " + e.call);
        } else if (e.sdk == sdk) {
            out.push_back(e.call);
        }
    }
    return out;
}

void TraceCapture::Clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

}  // namespace platform

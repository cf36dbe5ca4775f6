/*
 * Keeps typed settings in one process-wide map behind a mutex, read from a JSON file on first use
 * and written back on request. Most public methods go through Loaded, which takes the lock and
 * loads if needed, and then work on the map in memory; SaveIfDirty, Load and ResetForTests take
 * the lock themselves. Functions ending in Locked expect the caller to hold the mutex. It is not
 * recursive, so code running under it must not call back into the public methods.
 */
#include "engine/settings/Settings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/app/Application.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"

namespace engine {
namespace {

constexpr const char* kFileName = "/settings.json";

using Value = std::variant<int, float, std::string>;

struct Entry {
    Value value;
    uint64_t order = 0;  // keeps the file in the order keys were first set
};

// The mutex guards the other fields. `loaded` means that a load was attempted, not that a file was
// found.
struct SettingsState {
    std::mutex mutex;
    bool loaded = false;
    bool dirty = false;
    std::string path;
    std::map<std::string, Entry> entries;
    uint64_t nextOrder = 0;
};

SettingsState& State() {
    static SettingsState* state = new SettingsState();  // never freed: saved during shutdown
    return *state;
}

// The cases follow the order of the alternatives in Value, and the tags must match the ones
// ReadEntry accepts.
const char* TypeTag(const Value& value) {
    switch (value.index()) {
        case 0:
            return "int";
        case 1:
            return "float";
        default:
            return "string";
    }
}

// One stored entry, {"type": "int"|"float"|"string", "value": ...}; nullopt with `reason` when malformed.
std::optional<Value> ReadEntry(const Json& entry, std::string& reason) {
    // The size test also refuses an entry that carries extra members besides the two.
    if (!entry.is_object() || entry.size() != 2 || !entry.contains("type") || !entry.contains("value") ||
        !entry["type"].is_string()) {
        reason = "expected {\"type\": ..., \"value\": ...}";
        return std::nullopt;
    }
    const std::string& type = entry["type"].get_ref<const std::string&>();
    const Json& raw = entry["value"];
    if (type == "int") {
        if (auto v = FromJson<int>(raw, &reason)) return Value(*v);
    } else if (type == "float") {
        if (auto v = FromJson<float>(raw, &reason); v && std::isfinite(*v)) return Value(*v);
        // A number that converts but is not finite leaves no reason behind, so one is supplied
        // here.
        if (reason.empty()) reason = "not a finite number";
    } else if (type == "string") {
        if (auto v = FromJson<std::string>(raw, &reason)) return Value(std::move(*v));
    } else {
        reason = "unknown type \"" + type + "\"";
    }
    return std::nullopt;
}

// Parses the whole file into `entries`; false with `reason` when it is not a store.
bool ParseStore(const std::string& text, std::map<std::string, Entry>& entries, uint64_t& nextOrder,
                std::string& reason) {
    auto tree = ParseJson(text, &reason);
    if (!tree) return false;
    if (!tree->is_object()) {
        reason = std::string("expected an object, got ") + tree->type_name();
        return false;
    }
    // One bad entry refuses the whole file. Entries read before it stay in the map, so LoadLocked
    // clears the map again after a failure. Numbering follows the order of iteration, which
    // SaveLocked later writes back.
    for (auto it = tree->begin(); it != tree->end(); ++it) {
        std::string why;
        auto value = ReadEntry(it.value(), why);
        if (!value) {
            reason = "key \"" + it.key() + "\": " + why;
            return false;
        }
        entries[it.key()] = Entry{std::move(*value), nextOrder++};
    }
    return true;
}

// The error_code form of rename reports failure without throwing, so a file that cannot be moved
// only changes the log message and the store still starts empty.
void MoveAside(const std::string& path, const std::string& reason) {
    const std::string aside = path + ".corrupt";
    std::error_code ec;
    std::filesystem::rename(path, aside, ec);
    if (ec) {
        Log::Error("Settings: the store file \"" + path + "\" is corrupt (" + reason +
                   ") and could not be moved aside (" + ec.message() + "); starting empty");
    } else {
        Log::Error("Settings: the store file \"" + path + "\" is corrupt (" + reason + "); moved it to \"" +
                   aside + "\" and starting empty");
    }
}

void LoadLocked(SettingsState& s) {
    s.entries.clear();
    s.nextOrder = 0;
    s.dirty = false;
    // Set before reading, so that a missing or refused file gives an empty store once rather than
    // a new attempt at each access.
    s.loaded = true;
    s.path = Application::persistentDataPath() + kFileName;
    // A save cut short between the temporary file and its rename leaves the temporary file behind.
    for (const auto& stale : RemoveStaleTemporaries(s.path))
        Log::Warning("Settings: removed " + stale + ", left by a save that did not finish");

    std::error_code ec;
    // symlink_status does not follow links, so a dangling link counts as present and goes on to
    // the read. An error in the query itself ends here with an empty store and the file left
    // alone.
    auto status = std::filesystem::symlink_status(s.path, ec);
    if (ec || status.type() == std::filesystem::file_type::not_found) return;  // first start: nothing stored

    std::string reason;
    auto text = ReadFile(s.path);
    if (!text) {
        reason = "not a readable file";
    } else if (ParseStore(*text, s.entries, s.nextOrder, reason)) {
        return;
    }
    s.entries.clear();
    s.nextOrder = 0;
    MoveAside(s.path, reason);
}

// The lock is handed back through the parameter, so the mutex stays held as long as the caller's
// lock variable lives. The returned reference is to be used only within that time.
SettingsState& Loaded(std::unique_lock<std::mutex>& lock) {
    auto& s = State();
    lock = std::unique_lock(s.mutex);
    if (!s.loaded) LoadLocked(s);
    return s;
}

// A key that exists keeps its place in the file even when the type of its value changes: setting
// a, b and then a again leaves a at 0 and b at 1. The store becomes dirty even if the new value
// equals the old one.
void SetLocked(SettingsState& s, const std::string& key, Value value) {
    auto it = s.entries.find(key);
    if (it != s.entries.end()) {
        it->second.value = std::move(value);
    } else {
        s.entries.emplace(key, Entry{std::move(value), s.nextOrder++});
    }
    s.dirty = true;
}

// Types are matched exactly, without conversion: after SetInt("k", 1), GetFloat("k", 2) returns 2.
// The result is copied out before the lock is released.
template <class T>
std::optional<T> GetAs(const std::string& key) {
    std::unique_lock<std::mutex> lock;
    auto& s = Loaded(lock);
    auto it = s.entries.find(key);
    if (it == s.entries.end()) return std::nullopt;
    if (const T* v = std::get_if<T>(&it->second.value)) return *v;
    return std::nullopt;
}

void SaveLocked(SettingsState& s) {
    // Pointers into the map spare copying the values; they stay valid because the caller's lock
    // keeps the entries from changing during the save.
    std::vector<std::pair<const std::string*, const Entry*>> ordered;
    ordered.reserve(s.entries.size());
    for (const auto& [key, entry] : s.entries)
        ordered.emplace_back(&key, &entry);
    std::sort(ordered.begin(), ordered.end(),
              [](const auto& a, const auto& b) { return a.second->order < b.second->order; });

    Json root = Json::object();
    for (const auto& [key, entry] : ordered) {
        Json item = Json::object();
        item["type"] = TypeTag(entry->value);
        std::visit(
            [&](const auto& v) {
                if constexpr (std::is_same_v<std::decay_t<decltype(v)>, float>) {
                    item["value"] = ToJson(v);
                } else {
                    item["value"] = v;
                }
            },
            entry->value);
        root[*key] = std::move(item);
    }
    // Indented so the data folder can be read by a person; invalid UTF-8 becomes U+FFFD instead of failing.
    std::string text = root.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";

    std::error_code ec;
    // The folder may not exist before the first save. The error is not examined here; the outcome
    // of the write below decides whether the save worked.
    std::filesystem::create_directories(std::filesystem::path(s.path).parent_path(), ec);
    std::string error;
    if (WriteFileAtomic(s.path, text, &error)) {
        s.dirty = false;
    } else {
        Log::Error("Settings: cannot save the store: " + error);
    }
}

}  // namespace

void Settings::SetInt(const std::string& key, int value) {
    std::unique_lock<std::mutex> lock;
    SetLocked(Loaded(lock), key, value);
}

int Settings::GetInt(const std::string& key, int defaultValue) {
    return GetAs<int>(key).value_or(defaultValue);
}

void Settings::SetFloat(const std::string& key, float value) {
    // ReadEntry accepts only finite floats, and one refused entry makes the whole store count as
    // corrupt at the next load. Checking before taking the lock also means that a refused value
    // neither loads the store nor marks it dirty.
    if (!std::isfinite(value)) {
        Log::Warning("Settings: \"" + key + "\" not set: the value is not a finite number");
        return;
    }
    std::unique_lock<std::mutex> lock;
    SetLocked(Loaded(lock), key, value);
}

float Settings::GetFloat(const std::string& key, float defaultValue) {
    return GetAs<float>(key).value_or(defaultValue);
}

void Settings::SetString(const std::string& key, const std::string& value) {
    std::unique_lock<std::mutex> lock;
    SetLocked(Loaded(lock), key, value);
}

std::string Settings::GetString(const std::string& key, const std::string& defaultValue) {
    return GetAs<std::string>(key).value_or(defaultValue);
}

bool Settings::HasKey(const std::string& key) {
    std::unique_lock<std::mutex> lock;
    auto& s = Loaded(lock);
    return s.entries.count(key) > 0;
}

// Deleting a key that is not there leaves the dirty flag as it was, so it causes no write at
// shutdown.
void Settings::DeleteKey(const std::string& key) {
    std::unique_lock<std::mutex> lock;
    auto& s = Loaded(lock);
    if (s.entries.erase(key) > 0) s.dirty = true;
}

// nextOrder runs on, since only the relative order of the entries matters when saving.
void Settings::DeleteAll() {
    std::unique_lock<std::mutex> lock;
    auto& s = Loaded(lock);
    s.entries.clear();
    s.dirty = true;
}

// Going through Loaded reads an existing file first, so a Save before any other call does not
// replace it with an empty store.
void Settings::Save() {
    std::unique_lock<std::mutex> lock;
    SaveLocked(Loaded(lock));
}

void Settings::SaveIfDirty() {
    std::unique_lock<std::mutex> lock;
    auto& s = State();
    lock = std::unique_lock(s.mutex);
    // Never loaded means never changed: nothing to write.
    if (s.loaded && s.dirty) SaveLocked(s);
}

void Settings::Load() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    LoadLocked(s);
}

void Settings::ResetForTests() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.entries.clear();
    s.nextOrder = 0;
    // With this cleared, the next call of Loaded reads the file again and sets the path anew.
    s.loaded = false;
    s.dirty = false;
    s.path.clear();
}

}  // namespace engine

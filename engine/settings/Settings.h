#pragma once
// The key-value settings store: a few ints, floats and texts that outlive the process, kept in one JSON file,
// "settings.json" in the persistent data folder. Meant for the main thread; every call is also safe from
// others.
//
// Loading happens on first use. Every Set or Delete marks the store dirty; Save writes the file at once, in a
// way that leaves either the old or the new file after a crash. A file that cannot be read as a store is
// moved aside to "settings.json.corrupt", an error is logged and the store starts empty.
#include <string>

namespace engine {

class Settings {
public:
    static void SetInt(const std::string& key, int value);
    static int GetInt(const std::string& key, int defaultValue = 0);
    // NaN and infinities cannot be kept in the file: they are refused with a warning and the key is left
    // alone.
    static void SetFloat(const std::string& key, float value);
    static float GetFloat(const std::string& key, float defaultValue = 0);
    static void SetString(const std::string& key, const std::string& value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    // A Get of a key stored with another type returns the default; HasKey is true for any type.
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();

    // Writes the file now (also when nothing changed). A failed write is logged and the store stays dirty.
    static void Save();
    // Writes the file only when something changed since the last load or save; the engine calls it at
    // shutdown.
    static void SaveIfDirty();
    // (Re)reads <persistent data folder>/settings.json, dropping unsaved changes.
    static void Load();
    // Forgets everything in memory without touching the file; the next use loads again.
    static void ResetForTests();
};

}  // namespace engine

#pragma once
// Reads and writes records as JSON files in the persistent data folder.
#include <optional>
#include <string>

#include "engine/app/Application.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"

enum class JsonType { Serializer = 0, Mapper = 1 };

class JsonMgr {
public:
    static JsonMgr& Instance() {
        static JsonMgr instance;
        return instance;
    }

    static std::string PathOf(const std::string& fileName) {
        return engine::Application::persistentDataPath() + "/" + fileName + ".json";
    }

    // Replaces the file in one atomic write (a crash leaves the old or the new file, never half of one).
    template <class T>
    bool SaveData(const T& data, const std::string& fileName, JsonType type) {
        std::string text;
        if (type == JsonType::Serializer || type == JsonType::Mapper) text = engine::Serialize(data);
        std::string error;
        if (!engine::WriteFileAtomic(PathOf(fileName), text, &error)) {
            engine::Log::Error("JsonMgr: cannot write " + fileName + ".json: " + error);
            return false;
        }
        return true;
    }

    // The read-only data folder first, then the persistent one; a new T when neither has the file.
    // nullopt when a file exists but does not read as a T (the caller decides what to do with it).
    template <class T>
    std::optional<T> LoadData(const std::string& fileName, JsonType type, std::string* error = nullptr) {
        std::string streaming = engine::Application::streamingAssetsPath() + "/" + fileName + ".json";
        std::string path = engine::FileExists(streaming) ? streaming : PathOf(fileName);
        if (!engine::FileExists(path)) return T{};
        auto text = engine::ReadFile(path);
        if (!text) {
            if (error) *error = "cannot read " + path;
            return std::nullopt;
        }
        if (type != JsonType::Serializer && type != JsonType::Mapper) return T{};
        return engine::Map<T>(*text, error);
    }
};

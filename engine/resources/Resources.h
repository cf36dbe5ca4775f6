#pragma once
// The resource store: files under the assets folder, addressed by path without extension
// ("models/maps/3" is assets/models/maps/3.json, "Music/Coin" is assets/Music/Coin.wav).
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/json/Json.h"
#include "engine/json/JsonTypes.h"
#include "engine/routine/Task.h"

namespace engine {

class Object;
class Transform;

struct TextAsset {
    std::string path;
    std::string text;
};

// How an asset type is found and loaded. Specialise for new types (pictures, clips, settings).
//   static const std::vector<std::string>& Extensions();   // tried in order
//   static std::shared_ptr<A> LoadFile(const std::string& file, const std::string& resourcePath);
template <class A>
struct AssetTraits;

template <>
struct AssetTraits<TextAsset> {
    static const std::vector<std::string>& Extensions();
    static std::shared_ptr<TextAsset> LoadFile(const std::string& file, const std::string& resourcePath);
};

class Resources {
public:
    static void SetRoot(std::string root);
    static const std::string& Root();
    // Full file path of `path` with the first extension that exists; nullopt if none.
    static std::optional<std::string> Resolve(const std::string& path,
                                              const std::vector<std::string>& extensions);
    static bool Exists(const std::string& path, const std::vector<std::string>& extensions);

    // Shared assets: one instance per path and type. A missing path gives nullptr (and a warning).
    template <class A>
    static std::shared_ptr<A> Load(const std::string& path) {
        auto key = std::make_pair(std::type_index(typeid(A)), path);
        auto& cache = Cache();
        if (auto it = cache.find(key); it != cache.end()) return std::static_pointer_cast<A>(it->second);
        auto file = Resolve(path, AssetTraits<A>::Extensions());
        if (!file) {
            ReportMissing(path);
            return nullptr;
        }
        std::shared_ptr<A> asset = AssetTraits<A>::LoadFile(*file, path);
        if (asset) cache[key] = asset;
        return asset;
    }
    static std::shared_ptr<TextAsset> LoadText(const std::string& path) { return Load<TextAsset>(path); }

    // A settings asset: assets/<path>.json read into a record type (declared with ENGINE_JSON_RECORD), shared
    // per path. Missing or unreadable: nullptr and an error naming the file and what is wrong.
    template <class T>
    static std::shared_ptr<T> LoadSettings(const std::string& path) {
        auto key = std::make_pair(std::type_index(typeid(T)), path);
        auto& cache = Cache();
        if (auto it = cache.find(key); it != cache.end()) return std::static_pointer_cast<T>(it->second);
        auto text = Load<TextAsset>(path);
        if (!text) return nullptr;
        std::string error;
        auto value = Map<T>(text->text, &error);
        if (!value) {
            ReportBroken(path, error);
            return nullptr;
        }
        auto asset = std::make_shared<T>(std::move(*value));
        cache[key] = asset;
        return asset;
    }

    // A new object built from the template at `path` (assets/<path>.json), in the active scene or under
    // `parent` keeping its local values. nullptr if missing or broken (logged with file, object and field).
    static Object* Instantiate(const std::string& path, Transform* parent = nullptr);
    static bool TemplateExists(const std::string& path);

    // Asynchronous forms: the load finishes in a later frame, on the main thread.
    template <class A>
    static Task<std::shared_ptr<A>> LoadAsync(std::string path) {
        co_await NextFrame{};
        co_return Load<A>(path);
    }
    static Task<Object*> InstantiateAsync(std::string path, Transform* parent = nullptr);

    static void ClearCache();

private:
    using CacheMap = std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>>;
    static CacheMap& Cache();
    static void ReportMissing(const std::string& path);
    static void ReportBroken(const std::string& path, const std::string& error);
};

}  // namespace engine

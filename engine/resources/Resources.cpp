/*
 * Maps resource paths to files under one root directory, and builds object trees from JSON
 * templates found there. Instantiate goes from the path through Resolve and ReadWhole to a parsed
 * document, which it caches, and then to TemplateLoader. The root and the caches are process-wide
 * statics without locks, and changing the root empties the caches.
 */
#include "engine/resources/Resources.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/object/Object.h"
#include "engine/resources/TemplateLoader.h"

namespace engine {
namespace {

// A function-local static is built on first use, so the root is ready even for code that runs
// during static initialisation.
std::string& RootRef() {
#ifdef PENROAD_ASSETS_DIR
    static std::string root = PENROAD_ASSETS_DIR;
#else
    static std::string root = "assets";
#endif
    return root;
}

// A '\0' is refused because file functions taking C strings would cut the path there. Parts are
// compared whole: "a/../b" is refused, while "a/..b" passes.
bool SafeResourcePath(const std::string& path) {
    // Resource paths stay inside the store: no absolute paths, no "..".
    if (path.empty() || path[0] == '/' || path.find('\0') != std::string::npos) return false;
    std::filesystem::path p(path);
    for (auto& part : p)
        if (part == "..") return false;
    return true;
}

// Gives nullopt only when the file can't be opened; an empty file gives an empty string.
std::optional<std::string> ReadWhole(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::map<std::string, std::shared_ptr<Json>>& TemplateCache() {
    static std::map<std::string, std::shared_ptr<Json>> cache;
    return cache;
}

}  // namespace

const std::vector<std::string>& AssetTraits<TextAsset>::Extensions() {
    static const std::vector<std::string> ext{".txt", ".json", ".md", ""};
    return ext;
}

std::shared_ptr<TextAsset> AssetTraits<TextAsset>::LoadFile(const std::string& file,
                                                            const std::string& resourcePath) {
    auto text = ReadWhole(file);
    if (!text) {
        Log::Error("Resources: cannot read '" + file + "'");
        return nullptr;
    }
    auto asset = std::make_shared<TextAsset>();
    asset->path = resourcePath;
    asset->text = std::move(*text);
    return asset;
}

void Resources::SetRoot(std::string root) {
    RootRef() = std::move(root);
    // Cached entries are keyed by path relative to the root, so under a new root they would stand
    // for the wrong files.
    ClearCache();
}

const std::string& Resources::Root() {
    return RootRef();
}

std::optional<std::string> Resources::Resolve(const std::string& path,
                                              const std::vector<std::string>& extensions) {
    if (!SafeResourcePath(path)) return std::nullopt;
    // Extensions are tried in the order given and the first regular file wins; directories don't
    // count.
    for (auto& ext : extensions) {
        std::string file = RootRef() + "/" + path + ext;
        // The error_code overload makes an inaccessible path a non-match instead of an exception.
        std::error_code ec;
        if (std::filesystem::is_regular_file(file, ec)) return file;
    }
    return std::nullopt;
}

bool Resources::Exists(const std::string& path, const std::vector<std::string>& extensions) {
    return Resolve(path, extensions).has_value();
}

bool Resources::TemplateExists(const std::string& path) {
    return Exists(path, {".json"});
}

Object* Resources::Instantiate(const std::string& path, Transform* parent) {
    auto& cache = TemplateCache();
    // Holding a shared_ptr keeps the document alive during the build, even if the cache is cleared
    // meanwhile.
    std::shared_ptr<Json> doc;
    std::string file;
    if (auto it = cache.find(path); it != cache.end()) {
        doc = it->second;
        file = path;
    } else {
        auto resolved = Resolve(path, {".json"});
        if (!resolved) {
            ReportMissing(path);
            return nullptr;
        }
        file = *resolved;
        auto text = ReadWhole(file);
        if (!text) {
            Log::Error("Resources: template '" + file + "' cannot be read");
            return nullptr;
        }
        std::string reason;
        auto parsed = ParseJson(*text, &reason);
        if (!parsed) {
            Log::Error("Resources: template '" + file + "' is not valid JSON (" + reason + ")");
            return nullptr;
        }
        doc = std::make_shared<Json>(std::move(*parsed));
        // Only successful parses are stored, so a missing or broken template is looked up again on
        // the next call.
        cache[path] = doc;
    }
    // Exceptions from the build derived from std::exception become a log line and nullptr, like
    // the other failures here.
    try {
        return TemplateLoader::Build(*doc, path, parent, true, path);
    } catch (const std::exception& e) {
        Log::Error(std::string("Resources: cannot build template: ") + e.what());
        return nullptr;
    }
}

// `path` is taken by value because the coroutine outlives the caller's statement. `hadParent`
// tells a call without a parent, which still builds, from one whose parent was destroyed during
// the wait.
Task<Object*> Resources::InstantiateAsync(std::string path, Transform* parent) {
    Ref<Transform> parentRef(parent);
    bool hadParent = parent != nullptr;
    co_await NextFrame{};
    if (hadParent && !parentRef) co_return nullptr;  // the parent went away meanwhile
    co_return Instantiate(path, parentRef.get());
}

void Resources::ClearCache() {
    Cache().clear();
    TemplateCache().clear();
}

Resources::CacheMap& Resources::Cache() {
    static CacheMap cache;
    return cache;
}

void Resources::ReportBroken(const std::string& path, const std::string& error) {
    Log::Error("Resources: settings asset '" + path + "' cannot be read: " + error);
}

void Resources::ReportMissing(const std::string& path) {
    Log::Warning("Resources: no resource at '" + path + "'");
}

}  // namespace engine

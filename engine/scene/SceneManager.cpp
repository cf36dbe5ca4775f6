/*
 * Queues scene loads and carries them out in two steps per frame. Update moves asynchronous loads
 * through their stages and reads their files; ProcessPending removes failed entries and activates
 * those that are ready, reading the file first if that has not been done. Activation unloads the
 * old scenes, builds the new one, completes the operation and then raises the loaded event. The
 * queue, build list and event live in one shared state object.
 */
#include "engine/scene/SceneManager.h"

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/object/Object.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TemplateLoader.h"
#include "engine/startup/StartupHooks.h"

namespace engine {
namespace {

// One queued load. Stage 0 is just queued, 1 is started and perhaps already read, 2 is ready to
// activate and 3 is failed. `op` is null for a plain LoadScene, and `doc` stays null until the
// file has been parsed.
struct Pending {
    int buildIndex = -1;
    std::shared_ptr<AsyncOperation> op;
    std::shared_ptr<Json> doc;
    std::string file;
    int stage = 0;
};

struct SceneState {
    std::vector<std::string> buildList;
    std::vector<Pending> pending;
    Event<Scene&> loaded;
    bool firstLoadDone = false;
};

SceneState& S() {
    static SceneState* s = new SceneState();
    return *s;
}

// Accepts the full path or its last part: "scenes/Loading" is found by "Loading" too. The first
// match wins, so of two paths with the same last part the later one needs its full path. Gives -1
// when nothing matches.
int IndexOfName(const std::string& name) {
    auto& list = S().buildList;
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string& p = list[i];
        auto slash = p.rfind('/');
        std::string base = slash == std::string::npos ? p : p.substr(slash + 1);
        if (base == name || p == name) return static_cast<int>(i);
    }
    return -1;
}

// Sets `doc` and `file` only on success; each failure is logged here, so callers need only end the
// operation.
bool ReadScene(Pending& p) {
    auto& list = S().buildList;
    if (p.buildIndex < 0 || p.buildIndex >= static_cast<int>(list.size())) {
        Log::Error("SceneManager: no scene with build index " + std::to_string(p.buildIndex));
        return false;
    }
    auto file = Resources::Resolve(list[static_cast<size_t>(p.buildIndex)], {".json"});
    if (!file) {
        Log::Error("SceneManager: scene file missing for '" + list[static_cast<size_t>(p.buildIndex)] + "'");
        return false;
    }
    auto text = ReadFile(*file);
    if (!text) {
        Log::Error("SceneManager: scene file '" + *file + "' cannot be read");
        return false;
    }
    std::string reason;
    auto doc = ParseJson(*text, &reason);
    if (!doc) {
        Log::Error("SceneManager: scene file '" + *file + "' is not valid JSON (" + reason + ")");
        return false;
    }
    p.doc = std::make_shared<Json>(std::move(*doc));
    p.file = *file;
    return true;
}

void Activate(Pending& p) {
    auto& world = World::Get();
    if (!S().firstLoadDone) StartupHooks::Run(StartupMoment::BeforeSceneLoad);
    // Single mode: every loaded scene but the persistent one goes.
    std::vector<int> old;
    // Handles are gathered before anything is unloaded, so the scene list is not changed while it
    // is being walked.
    for (auto& s : world.scenes())
        if (s.get() != &world.persistentScene()) old.push_back(s->handle);
    for (int h : old)
        world.UnloadScene(h);
    std::string name = p.doc->value("name", std::string("Scene"));
    Scene& scene = world.CreateScene(name, S().buildList[static_cast<size_t>(p.buildIndex)], p.buildIndex);
    world.SetActiveScene(scene);
    // Remove the placeholder scene UnloadScene may have made.
    std::vector<int> extra;
    for (auto& s : world.scenes())
        if (s.get() != &world.persistentScene() && s->handle != scene.handle && s->roots.empty())
            extra.push_back(s->handle);
    for (int h : extra)
        world.UnloadScene(h);
    world.SetActiveScene(scene);
    // A build failure is logged and goes no further: the operation still completes and the loaded
    // event is still raised, with whatever was built.
    try {
        TemplateLoader::BuildScene(*p.doc, p.file);
    } catch (const std::exception& e) {
        Log::Error(std::string("SceneManager: cannot build scene: ") + e.what());
    }
    if (p.op) {
        p.op->progress = 1;
        p.op->isDone = true;
    }
    // Looked up again by handle, because code run during the build may have unloaded the scene and
    // left `scene` dangling.
    Scene* live = world.FindScene(scene.handle);
    if (live != nullptr) S().loaded.Invoke(*live);
    if (!S().firstLoadDone) {
        S().firstLoadDone = true;
        StartupHooks::Run(StartupMoment::AfterSceneLoad);
    }
}

}  // namespace

void SceneManager::SetBuildList(std::vector<std::string> scenePaths) {
    S().buildList = std::move(scenePaths);
}
const std::vector<std::string>& SceneManager::BuildList() {
    return S().buildList;
}

void SceneManager::LoadScene(int buildIndex) {
    Pending p;
    p.buildIndex = buildIndex;
    p.stage = 2;  // read at end of frame, no progress reporting
    S().pending.push_back(std::move(p));
}

void SceneManager::LoadScene(const std::string& name) {
    int i = IndexOfName(name);
    if (i < 0) {
        Log::Error("SceneManager: no scene named '" + name + "' in the build list");
        return;
    }
    LoadScene(i);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    Pending p;
    p.buildIndex = buildIndex;
    p.op = std::make_shared<AsyncOperation>();
    auto op = p.op;
    S().pending.push_back(std::move(p));
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    int i = IndexOfName(name);
    if (i < 0) {
        Log::Error("SceneManager: no scene named '" + name + "' in the build list");
        auto op = std::make_shared<AsyncOperation>();
        // Already done, so a caller waiting on isDone does not wait forever; progress stays at 0.
        op->isDone = true;
        return op;
    }
    return LoadSceneAsync(i);
}

Event<Scene&>& SceneManager::sceneLoaded() {
    return S().loaded;
}

// Each call moves a load by one stage at most: the first reports 0.5, the second reads the file
// and reports 0.9. While activation is disallowed the load stays in stage 1, and the kept `doc`
// prevents a second read.
void SceneManager::Update() {
    for (auto& p : S().pending) {
        if (!p.op || p.stage >= 2) continue;
        if (p.stage == 0) {
            p.op->progress = 0.5f;
            p.stage = 1;
        } else if (p.stage == 1) {
            if (!p.doc && !ReadScene(p)) {
                p.op->isDone = true;
                p.stage = 3;  // failed
                continue;
            }
            p.op->progress = 0.9f;
            if (p.op->allowSceneActivation) p.stage = 2;
        }
    }
}

void SceneManager::ProcessPending() {
    auto& pending = S().pending;
    for (size_t i = 0; i < pending.size();) {
        Pending& p = pending[i];
        if (p.stage == 3) {
            pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // Catches activation allowed after Update ran, so the load need not wait another frame.
        if (p.stage == 1 && p.op && p.op->allowSceneActivation && p.doc) p.stage = 2;
        if (p.stage != 2) {
            ++i;
            continue;
        }
        // Taken out of the queue before activation, since a loaded handler may queue another scene
        // and reallocate the vector under `p`. The index stays put because the next entry slides
        // into its place, and a load queued as ready meanwhile is handled in this same call.
        Pending job = std::move(p);
        pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(i));
        if (!job.doc && !ReadScene(job)) {
            if (job.op) job.op->isDone = true;
            continue;
        }
        Activate(job);
    }
}

// The build list is kept. Clearing firstLoadDone makes the startup hooks run again around the next
// activation.
void SceneManager::ResetForTests() {
    S().pending.clear();
    S().loaded.Clear();
    S().firstLoadDone = false;
}

}  // namespace engine

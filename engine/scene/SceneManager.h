#pragma once
// Scenes from scene files in the resource store, by build index or name.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Callback.h"
#include "engine/object/World.h"

namespace engine {

class AsyncOperation {
public:
    float progress = 0;  // stops at 0.9 until activation is allowed
    bool isDone = false;
    bool allowSceneActivation = true;
};

class SceneManager {
public:
    // Scene resource paths by build index ("scenes/Loading", "scenes/GameScene").
    static void SetBuildList(std::vector<std::string> scenePaths);
    static const std::vector<std::string>& BuildList();
    static int sceneCountInBuildSettings() { return static_cast<int>(BuildList().size()); }

    // Replaces the loaded scenes with this one at the end of the frame (objects kept across loads stay).
    static void LoadScene(int buildIndex);
    static void LoadScene(const std::string& name);
    // Loads over the coming frames; activation waits for allowSceneActivation.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);

    static Scene& GetActiveScene() { return World::Get().activeScene(); }

    // Raised after a scene's objects have been built and woken (with the scene and its build index).
    static Event<Scene&>& sceneLoaded();

    // Engine: advances asynchronous loads (each frame) and performs pending loads (end of frame).
    static void Update();
    static void ProcessPending();
    static void ResetForTests();
};

}  // namespace engine

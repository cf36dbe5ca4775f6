#pragma once
// Scene loading for the framework, with progress reported through the event centre.
#include <functional>
#include <string>

#include "game/ProjectBase/Base/BaseManager.h"

class ScenesMgr : public BaseManager<ScenesMgr> {
public:
    // Replaces the current scene with `name` (at the end of this frame), then calls `fun`.
    void LoadScene(const std::string& name, std::function<void()> fun);
    // Loads `name` over the coming frames, raising "进度条更新" with the progress each frame, then calls
    // `fun`.
    void LoadSceneAsyn(const std::string& name, std::function<void()> fun);
};

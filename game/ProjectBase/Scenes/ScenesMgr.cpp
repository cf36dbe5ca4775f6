#include "game/ProjectBase/Scenes/ScenesMgr.h"

#include "engine/scene/SceneManager.h"
#include "game/ProjectBase/Event/EventCenter.h"
#include "game/ProjectBase/Mono/MonoMgr.h"

namespace {
engine::Routine LoadAsync(std::string name, std::function<void()> fun) {
    auto op = engine::SceneManager::LoadSceneAsync(name);
    while (!op->isDone) {
        EventCenter::GetInstance()->EventTrigger<float>("进度条更新", op->progress);
        co_await engine::NextFrame{};
    }
    if (fun) fun();
}

engine::Routine AfterLoad(std::function<void()> fun) {
    co_await engine::NextFrame{};
    if (fun) fun();
}
}  // namespace

void ScenesMgr::LoadScene(const std::string& name, std::function<void()> fun) {
    engine::SceneManager::LoadScene(name);
    // The load happens at the end of this frame; the host survives it and calls back in the next.
    MonoMgr::GetInstance()->StartCoroutine(AfterLoad(std::move(fun)));
}

void ScenesMgr::LoadSceneAsyn(const std::string& name, std::function<void()> fun) {
    MonoMgr::GetInstance()->StartCoroutine(LoadAsync(name, std::move(fun)));
}

/*
 * Defers loads by wrapping them in a coroutine that runs on MonoMgr's host, so a callback does not
 * run inside the call that asked for it.
 */
#include "game/ProjectBase/Res/ResMgr.h"

#include "game/ProjectBase/Mono/MonoMgr.h"

namespace {
// Taken by value so that the closure lives in the coroutine frame across the wait; a reference
// could dangle by then.
engine::Routine LoadRoutine(std::function<void()> load) {
    co_await engine::NextFrame{};
    load();
}
}  // namespace

void ResMgr::LoadLater(std::function<void()> load) {
    MonoMgr::GetInstance()->StartCoroutine(LoadRoutine(std::move(load)));
}

void ResMgr::LoadObjectAsync(const std::string& name, std::function<void(engine::Object*)> callback) {
    LoadLater([name, callback = std::move(callback)] {
        engine::Object* obj = engine::Resources::Instantiate(name);
        if (callback) callback(obj);
    });
}

/*
 * Passes listeners and coroutines on to a single MonoController, reached through Controller().
 * That accessor builds the host on demand, so a call still works after the host was destroyed.
 * Listeners live in the controller's updateEvent, so a rebuilt host starts with none and they must
 * be added again.
 */
#include "game/ProjectBase/Mono/MonoMgr.h"

#include "engine/core/Log.h"

MonoMgr::MonoMgr() {
    Controller();
}

MonoController* MonoMgr::Controller() {
    if (!controller) {
        // The host normally lives to exit; it is made again if something destroyed it (tests reset the
        // world).
        engine::Object* host = engine::Object::Create("MonoController");
        // MonoController::Start makes the same call; making it here means the host's survival does
        // not depend on Start having run.
        engine::DontDestroyOnLoad(host);
        controller = engine::Ref<MonoController>(host->AddComponent<MonoController>());
    }
    return controller.get();
}

void MonoMgr::AddUpdateListener(engine::Action<> fun) {
    Controller()->AddUpdateListener(std::move(fun));
}
void MonoMgr::RemoveUpdateListener(const engine::Action<>& fun) {
    Controller()->RemoveUpdateListener(fun);
}
engine::RoutineHandle MonoMgr::StartCoroutine(engine::Routine routine) {
    return Controller()->StartCoroutine(std::move(routine));
}
engine::RoutineHandle MonoMgr::StartCoroutine(const std::string& methodName, const std::any& /*value*/) {
    return StartCoroutine(methodName);
}
engine::RoutineHandle MonoMgr::StartCoroutine(const std::string& methodName) {
    // Called only for its side effect: the host exists afterwards even though no routine starts.
    Controller();
    engine::Log::Error("Coroutine '" + methodName +
                       "' couldn't be started: MonoController has no such routine");
    return {};
}
void MonoMgr::StopCoroutine(const engine::RoutineHandle& handle) {
    Controller()->StopCoroutine(handle);
}

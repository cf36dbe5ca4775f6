#pragma once
// A hidden host object for routines and per-frame listeners of plain (non-component) code.
#include <any>
#include <functional>
#include <string>

#include "engine/core/Callback.h"
#include "engine/object/Object.h"
#include "engine/serialize/Fields.h"
#include "game/ProjectBase/Base/BaseManager.h"

class MonoController : public engine::Component {
public:
    static void Describe(engine::Fields<MonoController>&) {}
    void AddUpdateListener(engine::Action<> fun) { updateEvent.Add(std::move(fun)); }
    void RemoveUpdateListener(const engine::Action<>& fun) { updateEvent.Remove(fun); }

    engine::Event<> updateEvent;

protected:
    void Start() override { engine::DontDestroyOnLoad(&gameObject()); }
    void Update() override { updateEvent.Invoke(); }
};

class MonoMgr : public BaseManager<MonoMgr> {
public:
    MonoMgr();
    void AddUpdateListener(engine::Action<> fun);
    void RemoveUpdateListener(const engine::Action<>& fun);
    engine::RoutineHandle StartCoroutine(engine::Routine routine);
    // By the name of a routine method of the host. The host declares none, so these start nothing: an error
    // line and a handle that is not running.
    engine::RoutineHandle StartCoroutine(const std::string& methodName, const std::any& value);
    engine::RoutineHandle StartCoroutine(const std::string& methodName);
    void StopCoroutine(const engine::RoutineHandle& handle);

    engine::Ref<MonoController> controller;

private:
    MonoController* Controller();
};

/*
 * Maps each event name to one listener list whose type carries the argument form. Listeners are
 * added under a name, and a trigger reaches them when its form matches; the templates here serve
 * one argument, the plain overloads none.
 */
#pragma once
// String-keyed event hub of the game. A callback's identity is its owner and operation.
#include <map>
#include <memory>
#include <string>

#include "engine/core/Callback.h"
#include "game/ProjectBase/Base/BaseManager.h"

class IEventInfo {
public:
    // The map deletes lists through this base, and dynamic_cast needs a virtual member.
    virtual ~IEventInfo() = default;
};

class EventInfo : public IEventInfo {
public:
    explicit EventInfo(engine::Action<> action) { actions.Add(std::move(action)); }
    engine::Event<> actions;
};

// Each T makes an unrelated type, so a list for float is not found by a cast for int.
template <class T>
class EventInfoT : public IEventInfo {
public:
    explicit EventInfoT(engine::Action<T> action) { actions.Add(std::move(action)); }
    engine::Event<T> actions;
};

class EventCenter : public BaseManager<EventCenter> {
public:
    void AddEventListener(const std::string& name, engine::Action<> action);
    void RemoveEventListener(const std::string& name, const engine::Action<>& action);
    void EventTrigger(const std::string& name);

    template <class T>
    void AddEventListener(const std::string& name, engine::Action<T> action) {
        auto it = eventDic.find(name);
        if (it == eventDic.end()) {
            eventDic.emplace(name, std::make_unique<EventInfoT<T>>(std::move(action)));
        } else if (auto* info = dynamic_cast<EventInfoT<T>*>(it->second.get())) {
            info->actions.Add(std::move(action));
        } else {
            MixedForms(name);
        }
    }
    template <class T>
    void RemoveEventListener(const std::string& name, const engine::Action<T>& action) {
        auto it = eventDic.find(name);
        if (it == eventDic.end()) return;
        if (auto* info = dynamic_cast<EventInfoT<T>*>(it->second.get())) info->actions.Remove(action);
    }
    // T is deduced from the argument: a trigger with 1 looks for int listeners and passes over
    // float ones, where 1.0f would reach them. A mismatch or an unknown name does nothing, without
    // a warning.
    template <class T>
    void EventTrigger(const std::string& name, T info) {
        auto it = eventDic.find(name);
        if (it == eventDic.end()) return;
        if (auto* e = dynamic_cast<EventInfoT<T>*>(it->second.get())) e->actions.Invoke(info);
    }

    // Drops the listeners of all names, and with them the form each name was tied to.
    void Clear() { eventDic.clear(); }
    // Registrations under `name` (0 for an unknown name).
    size_t ListenerCount(const std::string& name) const;

    std::map<std::string, std::unique_ptr<IEventInfo>> eventDic;

private:
    static void MixedForms(const std::string& name);
};

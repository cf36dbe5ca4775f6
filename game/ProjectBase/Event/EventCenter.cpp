/*
 * Handles events without an argument and the reports common to all forms. The first registration
 * under a name fixes its argument form, and each later call checks the stored type by dynamic_cast
 * before it touches the listeners.
 */
#include "game/ProjectBase/Event/EventCenter.h"

#include "engine/core/Log.h"

void EventCenter::AddEventListener(const std::string& name, engine::Action<> action) {
    auto it = eventDic.find(name);
    if (it == eventDic.end()) {
        eventDic.emplace(name, std::make_unique<EventInfo>(std::move(action)));
    } else if (auto* info = dynamic_cast<EventInfo*>(it->second.get())) {
        info->actions.Add(std::move(action));
    } else {
        MixedForms(name);
    }
}

void EventCenter::RemoveEventListener(const std::string& name, const engine::Action<>& action) {
    auto it = eventDic.find(name);
    if (it == eventDic.end()) return;
    // The entry stays in the map even when its last listener is gone, so the name keeps its form
    // until Clear.
    if (auto* info = dynamic_cast<EventInfo*>(it->second.get())) info->actions.Remove(action);
}

void EventCenter::EventTrigger(const std::string& name) {
    auto it = eventDic.find(name);
    if (it == eventDic.end()) return;
    if (auto* info = dynamic_cast<EventInfo*>(it->second.get())) info->actions.Invoke();
}

size_t EventCenter::ListenerCount(const std::string& name) const {
    auto it = eventDic.find(name);
    if (it == eventDic.end()) return 0;
    if (auto* info = dynamic_cast<EventInfo*>(it->second.get())) return info->actions.Count();
    // Forms other than no argument and float are not counted and give 0.
    if (auto* info = dynamic_cast<EventInfoT<float>*>(it->second.get())) return info->actions.Count();
    return 0;
}

void EventCenter::MixedForms(const std::string& name) {
    engine::Log::Warning("EventCenter: \"" + name + "\" is used with another argument form; ignored");
}

/*
 * Loads panels by name, places them under a canvas layer and keeps track of them until they are
 * hidden. A name passes through two maps: it sits in pending_ while its template loads, and in
 * panelDic once the panel is up. Show picks its path from these: reuse a live panel, join a
 * running load, or start a new one. HidePanel destroys the panel, so showing it again means a
 * fresh load.
 */
#include "game/ProjectBase/UI/UIManager.h"

#include "engine/core/Log.h"
#include "game/ProjectBase/Res/ResMgr.h"

UIManager::UIManager() {
    // Loaded synchronously, so the layers are set before the first Show. If the template is
    // missing, canvas and the four layers stay null.
    engine::Object* obj = ResMgr::GetInstance()->LoadObject("UI/Canvas");
    if (obj == nullptr) {
        engine::Log::Error("UIManager: no template UI/Canvas; panels cannot be shown");
    } else {
        canvas = obj->GetComponent<engine::ui::RectTransform>();
        engine::DontDestroyOnLoad(obj);
        engine::Transform& t = obj->transform();
        bot = t.Find("Bot");
        mid = t.Find("Mid");
        top = t.Find("Top");
        system = t.Find("System");
    }
    if (engine::Object* es = ResMgr::GetInstance()->LoadObject("UI/EventSystem"))
        engine::DontDestroyOnLoad(es);
}

void UIManager::ResetForTests() {
    delete instance;
    instance = nullptr;
}

engine::Transform* UIManager::GetLayerFather(E_UI_Layer layer) {
    switch (layer) {
        case E_UI_Layer::Bot:
            return bot.get();
        case E_UI_Layer::Mid:
            return mid.get();
        case E_UI_Layer::Top:
            return top.get();
        case E_UI_Layer::System:
            return system.get();
    }
    // Reached only by a value cast from outside the enum.
    return nullptr;
}

void UIManager::Show(const std::string& panelName, E_UI_Layer layer,
                     std::function<void(BasePanel*)> callback) {
    // An entry whose panel was destroyed elsewhere, for example with its scene, tests false here
    // and is loaded anew.
    if (auto it = panelDic.find(panelName); it != panelDic.end() && it->second) {
        it->second->ShowMe();
        if (callback) callback(it->second.get());
        return;
    }
    // The layer of a joining call is ignored: showing "Shop" on Mid and then on Top before it has
    // loaded gives one panel on Mid, and both callbacks get it.
    if (auto it = pending_.find(panelName); it != pending_.end()) {
        // Already loading: one load, every callback.
        if (callback) it->second.push_back(std::move(callback));
        return;
    }
    // The key itself marks the load as running, so it is created even when the callback is empty;
    // empty ones are skipped at delivery.
    pending_[panelName].push_back(std::move(callback));
    ResMgr::GetInstance()->LoadObjectAsync("UI/" + panelName, [this, panelName, layer](engine::Object* obj) {
        // Taken out before the checks below, so that a failed load also clears the mark and a
        // later Show can try again.
        auto callbacks = std::move(pending_[panelName]);
        pending_.erase(panelName);
        if (obj == nullptr) {
            engine::Log::Error("UIManager: no panel template UI/" + panelName);
            return;
        }
        engine::Transform* father = layer == E_UI_Layer::System ? system.get()
                                    : layer == E_UI_Layer::Top  ? top.get()
                                    : layer == E_UI_Layer::Mid  ? mid.get()
                                                                : bot.get();
        // A null father means that the canvas or that layer is missing; the panel then stays where
        // it was instantiated.
        if (father != nullptr) obj->transform().SetParent(father, false);
        // Local values are relative to the parent, so this has to come after SetParent.
        obj->transform().SetLocalPosition({0, 0, 0});
        obj->transform().SetLocalScale({1, 1, 1});
        if (auto* rt = obj->GetComponent<engine::ui::RectTransform>()) {
            rt->SetOffsetMin({0, 0});
            rt->SetOffsetMax({0, 0});
        }
        BasePanel* panel = obj->GetComponent<BasePanel>();
        if (panel == nullptr) {
            engine::Log::Error("UIManager: UI/" + panelName + " has no panel component");
            return;
        }
        // Callbacks run before ShowMe, so they can fill the panel in first; for a panel already
        // up, the order is the reverse. The panel is not in panelDic yet, so callbacks should use
        // their argument rather than GetPanel.
        for (auto& cb : callbacks)
            if (cb) cb(panel);
        panel->ShowMe();
        panelDic[panelName] = engine::Ref<BasePanel>(panel);
    });
}

void UIManager::HidePanel(const std::string& panelName) {
    auto it = panelDic.find(panelName);
    if (it == panelDic.end()) return;
    // A panel that is already destroyed only loses its entry. For a live one, HideMe runs while
    // the object still exists.
    if (it->second) {
        it->second->HideMe();
        engine::Destroy(&it->second->gameObject());
    }
    panelDic.erase(it);
}

void UIManager::AddCustomEventListener(engine::Component& control, engine::ui::EventTriggerType type,
                                       std::function<void(engine::ui::PointerEventData&)> callback) {
    // One trigger component per object is shared by all its listeners. Entries are appended
    // without a check for duplicates, so adding the same callback twice makes it run twice.
    auto* trigger = control.gameObject().GetComponent<engine::ui::EventTrigger>();
    if (trigger == nullptr) trigger = control.gameObject().AddComponent<engine::ui::EventTrigger>();
    engine::ui::EventTrigger::Entry entry;
    entry.eventID = type;
    entry.callback.Add(std::move(callback));
    trigger->triggers.push_back(std::move(entry));
}

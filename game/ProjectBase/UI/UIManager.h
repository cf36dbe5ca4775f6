#pragma once
// Panels loaded on demand into four stacked layers of one canvas kept across scenes.
#include <functional>
#include <map>
#include <set>
#include <string>

#include "engine/object/Object.h"
#include "engine/ui/Ui.h"
#include "game/ProjectBase/Base/BaseManager.h"
#include "game/ProjectBase/UI/BasePanel.h"

enum class E_UI_Layer : int { Bot = 0, Mid = 1, Top = 2, System = 3 };

class UIManager : public BaseManager<UIManager> {
public:
    UIManager();

    engine::Transform* GetLayerFather(E_UI_Layer layer);

    // Shows "UI/" + panelName under the layer (loaded in a later frame the first time); `callback` gets the
    // panel. A second call while the first load is pending only queues its callback.
    template <class T>
    void ShowPanel(const std::string& panelName, E_UI_Layer layer = E_UI_Layer::Mid,
                   std::function<void(T*)> callback = nullptr) {
        std::function<void(BasePanel*)> cb;
        if (callback)
            cb = [callback](BasePanel* p) {
                if (auto* t = dynamic_cast<T*>(p)) callback(t);
            };
        Show(panelName, layer, std::move(cb));
    }
    void HidePanel(const std::string& panelName);
    template <class T>
    T* GetPanel(const std::string& name) {
        auto it = panelDic.find(name);
        return it == panelDic.end() || !it->second ? nullptr : dynamic_cast<T*>(it->second.get());
    }

    // Adds a callback for one pointer event type on the control's object.
    static void AddCustomEventListener(engine::Component& control, engine::ui::EventTriggerType type,
                                       std::function<void(engine::ui::PointerEventData&)> callback);

    // Tests: forget the manager (its canvas is left to the engine's reset).
    static void ResetForTests();

    std::map<std::string, engine::Ref<BasePanel>> panelDic;
    engine::Ref<engine::Transform> bot, mid, top, system;
    engine::Ref<engine::ui::RectTransform> canvas;

private:
    void Show(const std::string& panelName, E_UI_Layer layer, std::function<void(BasePanel*)> callback);
    std::map<std::string, std::vector<std::function<void(BasePanel*)>>> pending_;
};

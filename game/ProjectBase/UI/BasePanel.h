#pragma once
// Base of framework panels: indexes the panel's controls by object name and routes button clicks and toggle
// changes to overridable operations.
#include <map>
#include <string>
#include <vector>

#include "engine/object/Object.h"
#include "engine/ui/Ui.h"

class BasePanel : public engine::Component {
public:
    static void Describe(engine::Fields<BasePanel>&) {}

    virtual void ShowMe() {}
    virtual void HideMe() {}
    virtual void OnClick(const std::string& /*btnName*/) {}
    virtual void OnValueChanged(const std::string& /*toggleName*/, bool /*value*/) {}

    // The first control of that kind on an object of that name, or nullptr.
    template <class T>
    T* GetControl(const std::string& controlName) const {
        auto it = controlDic.find(controlName);
        if (it == controlDic.end()) return nullptr;
        for (const auto& c : it->second)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }

    std::map<std::string, std::vector<engine::Ref<engine::Component>>> controlDic;

protected:
    void Awake() override;

private:
    template <class T>
    void FindChildrenControl();
};

/*
 * Fills controlDic in Awake with one pass per control type, and hooks buttons and toggles up to
 * the virtual OnClick and OnValueChanged. A subclass that overrides Awake must call this one, or
 * GetControl finds nothing.
 */
#include "game/ProjectBase/UI/BasePanel.h"

template <class T>
void BasePanel::FindChildrenControl() {
    for (T* control : gameObject().GetComponentsInChildren<T>()) {
        std::string name = control->gameObject().name();
        // An object with both a Button and an Image gets two entries under its name, which
        // GetControl tells apart by type.
        controlDic[name].emplace_back(control);
        if constexpr (std::is_same_v<T, engine::ui::Button>) {
            // The name is copied because the loop's string is gone when a click arrives; the panel
            // must be alive whenever its buttons fire.
            control->onClick.Add([this, name] { OnClick(name); });
        } else if constexpr (std::is_same_v<T, engine::ui::Toggle>) {
            control->onValueChanged.Add([this, name](bool v) { OnValueChanged(name, v); });
        }
    }
}

void BasePanel::Awake() {
    // The engine's UI has no input field; every other kind is indexed.
    FindChildrenControl<engine::ui::Button>();
    FindChildrenControl<engine::ui::Image>();
    FindChildrenControl<engine::ui::Text>();
    FindChildrenControl<engine::ui::Toggle>();
    FindChildrenControl<engine::ui::Slider>();
    FindChildrenControl<engine::ui::ScrollRect>();
}

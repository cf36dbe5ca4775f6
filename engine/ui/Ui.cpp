/*
 * Enters the UI component types into a Registry, each under a string name.
 */
#include "engine/ui/Ui.h"

#include "engine/serialize/Registry.h"

namespace engine {

void RegisterUiComponents(Registry& r) {
    // The quoted name is separate from the C++ type, so renaming a class leaves its registered
    // name as it was. A new UI component needs its own link in this chain, since nothing here
    // finds types by itself.
    r.Register<ui::RectTransform>("RectTransform")
        .Register<ui::Canvas>("Canvas")
        .Register<ui::CanvasScaler>("CanvasScaler")
        .Register<ui::CanvasGroup>("CanvasGroup")
        .Register<ui::Image>("Image")
        .Register<ui::Text>("Text")
        .Register<ui::Button>("Button")
        .Register<ui::Toggle>("Toggle")
        .Register<ui::Slider>("Slider")
        .Register<ui::ScrollRect>("ScrollRect")
        .Register<ui::VerticalLayoutGroup>("VerticalLayoutGroup")
        .Register<ui::HorizontalLayoutGroup>("HorizontalLayoutGroup")
        .Register<ui::GridLayoutGroup>("GridLayoutGroup")
        .Register<ui::ContentSizeFitter>("ContentSizeFitter")
        .Register<ui::RectMask2D>("RectMask2D")
        .Register<ui::EventSystem>("EventSystem")
        .Register<ui::EventTrigger>("EventTrigger");
}

}  // namespace engine

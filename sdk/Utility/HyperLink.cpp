#include "sdk/Utility/HyperLink.h"

#include "engine/app/Application.h"
#include "engine/ui/Text.h"

namespace SDPackage {

void HyperLink::OnPointerClick(engine::ui::PointerEventData& eventData) {
    auto* label = GetComponent<engine::ui::Text>();
    if (label == nullptr) return;
    auto link = label->LinkAt(eventData.position);
    if (!link) return;
    // The opener refuses anything but web and store links.
    engine::Application::OpenURL(*link);
}

}  // namespace SDPackage

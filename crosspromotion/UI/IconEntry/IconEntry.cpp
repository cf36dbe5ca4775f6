/*
 * Turns an entry button into a way to open one list panel. Start binds the first button found in
 * the children and, for the two normal list kinds, fetches the icon from the server. A click maps
 * the entry's kind to a panel and leaves the opening to UIManager.
 */
#include "crosspromotion/UI/IconEntry/IconEntry.h"

#include "crosspromotion/Network/HttpHandler.h"
#include "crosspromotion/UI/UIManager.h"
#include "engine/object/Object.h"
#include "engine/ui/Graphic.h"

namespace CrossPromotion::UI {

UIPanelName IconEntry::PanelFor(IconEntryType type) {
    switch (type) {
        case IconEntryType::NormalList:
            return UIPanelName::ListAppPanel;
        case IconEntryType::NormalHorizontalList:
            return UIPanelName::ListAppHorizontalPanel;
        case IconEntryType::SlideList:
            return UIPanelName::SlideListAppPanel;
        case IconEntryType::SlideHorizontalList:
            return UIPanelName::SlideListAppHorizontalPanel;
        case IconEntryType::Other:
            break;
    }
    // Other and numbers outside the enumeration both end here, and the click handler takes None as
    // nothing to open.
    return UIPanelName::None;
}

void IconEntry::Start() {
    if (auto* button = GetComponentInChildren<engine::ui::Button>()) {
        iconButton_ = engine::Ref<engine::ui::Button>(button);
        button->onClick.Add(engine::Bind(this, &IconEntry::OnIconButtonClick));
    }
    if (iconEntryType == IconEntryType::NormalList || iconEntryType == IconEntryType::NormalHorizontalList)
        LoadIcon().Forget("IconEntry icon");
}

engine::Task<void> IconEntry::LoadIcon() {
    engine::Ref<IconEntry> self(this);
    auto texture = co_await Network::HttpHandler::Instance()->GetGameIcon();
    // The entry may be gone by the time the icon arrives.
    if (!self || !texture) co_return;
    // The path is relative to the entry. If the child or its image is not there, the fetched icon
    // is dropped and the entry looks as it did.
    engine::Transform* icon = self->transform().Find(kIconPath);
    auto* image = icon != nullptr ? icon->gameObject().GetComponent<engine::ui::Image>() : nullptr;
    if (image != nullptr) image->sprite = engine::ui::Sprite::Create(texture);
}

void IconEntry::OnIconButtonClick() {
    UIPanelName panel = PanelFor(iconEntryType);
    if (panel == UIPanelName::None) return;
    UIManager::Instance()->OpenPanel(panel, false);
}

}  // namespace CrossPromotion::UI

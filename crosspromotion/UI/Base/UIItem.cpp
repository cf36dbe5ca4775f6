/*
 * Takes the panel off the manager's open list before its object goes, while its address still
 * identifies it.
 */
#include "crosspromotion/UI/Base/UIItem.h"

#include "crosspromotion/UI/UIManager.h"
#include "engine/object/Object.h"

namespace CrossPromotion::UI {

void UIItem::CloseUIItem() {
    UIManager::Instance()->PanelCloseToRemoveInList(&gameObject());
    engine::Destroy(&gameObject());
}

}  // namespace CrossPromotion::UI

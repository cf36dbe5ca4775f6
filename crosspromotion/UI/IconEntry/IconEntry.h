#pragma once
// An entry button of the package: opens the list panel of its kind, and the list kinds show the entry
// icon the server names.
#include "crosspromotion/UI/Base/UIPanelName.h"
#include "engine/object/Component.h"
#include "engine/routine/Task.h"
#include "engine/serialize/Fields.h"
#include "engine/ui/Selectable.h"

namespace CrossPromotion::UI {

class IconEntry : public engine::Component {
public:
    static void Describe(engine::Fields<IconEntry>& f) { f.Add("iconEntryType", &IconEntry::iconEntryType); }
    static constexpr const char* kIconPath = "AppIcon/Icon";

    IconEntryType iconEntryType = IconEntryType::NormalList;

    engine::ui::Button* iconButton() const { return iconButton_.get(); }
    // The panel a click opens, or None.
    static UIPanelName PanelFor(IconEntryType type);

protected:
    void Start() override;

private:
    engine::Task<void> LoadIcon();
    void OnIconButtonClick();

    engine::Ref<engine::ui::Button> iconButton_;
};

}  // namespace CrossPromotion::UI

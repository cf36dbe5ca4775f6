#pragma once
#include "crosspromotion/UI/UIPanel/BaseShowPanel.h"

namespace CrossPromotion::UI {

// The list entry's row of games; every item at 0.7 of its size.
class ListAppHorizontalPanel final : public BaseShowPanel {
public:
    static void Describe(engine::Fields<ListAppHorizontalPanel>& f) {
        DescribeShowPanel(f);
        f.Add("closeButton", &ListAppHorizontalPanel::closeButton);
    }

    engine::Ref<engine::ui::Button> closeButton;

protected:
    void Start() override { BindButtons(closeButton.get()); }
    engine::Task<void> GenerateAppGameItem() override {
        return ScaleItemsAfter(BaseShowPanel::GenerateAppGameItem(), engine::Ref<BaseShowPanel>(this), 0.7f);
    }
};

}  // namespace CrossPromotion::UI

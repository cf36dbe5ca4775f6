#pragma once
#include "crosspromotion/UI/UIPanel/BaseShowPanel.h"

namespace CrossPromotion::UI {

// The slide entry's row of games; every item at 0.6 of its size.
class SlideListAppHorizontalPanel final : public BaseShowPanel {
public:
    static void Describe(engine::Fields<SlideListAppHorizontalPanel>& f) {
        DescribeShowPanel(f);
        f.Add("closeButton", &SlideListAppHorizontalPanel::closeButton);
    }

    engine::Ref<engine::ui::Button> closeButton;

protected:
    void Start() override { BindButtons(closeButton.get()); }
    engine::Task<void> GenerateAppGameItem() override {
        return ScaleItemsAfter(BaseShowPanel::GenerateAppGameItem(), engine::Ref<BaseShowPanel>(this), 0.6f);
    }
};

}  // namespace CrossPromotion::UI

#pragma once
#include "crosspromotion/UI/UIPanel/BaseShowPanel.h"

namespace CrossPromotion::UI {

// The list of games behind the slide entry (show type SIDEBAR).
class SlideListAppPanel final : public BaseShowPanel {
public:
    static void Describe(engine::Fields<SlideListAppPanel>& f) {
        DescribeShowPanel(f);
        f.Add("closeButton", &SlideListAppPanel::closeButton);
    }

    engine::Ref<engine::ui::Button> closeButton;

protected:
    void Start() override { BindButtons(closeButton.get()); }
};

}  // namespace CrossPromotion::UI

#pragma once
#include "crosspromotion/UI/UIPanel/BaseShowPanel.h"

namespace CrossPromotion::UI {

// The list of games behind the list entry (show type FLOAT).
class ListAppPanel final : public BaseShowPanel {
public:
    static void Describe(engine::Fields<ListAppPanel>& f) {
        DescribeShowPanel(f);
        f.Add("closeButton", &ListAppPanel::closeButton);
    }

    engine::Ref<engine::ui::Button> closeButton;

protected:
    void Start() override { BindButtons(closeButton.get()); }
};

}  // namespace CrossPromotion::UI

#pragma once
#include "crosspromotion/UI/UIPanel/BaseShowPanel.h"

namespace CrossPromotion::UI {

// A strip of games, placed in the banner display (show type BANNER); no close button.
class BannerListAppPanel final : public BaseShowPanel {
public:
    static void Describe(engine::Fields<BannerListAppPanel>& f) { DescribeShowPanel(f); }

protected:
    void Start() override { BindButtons(nullptr); }
};

}  // namespace CrossPromotion::UI

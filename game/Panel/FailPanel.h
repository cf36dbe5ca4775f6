/*
 * Declares a singleton panel whose scene references are listed in Describe, while its display
 * state is built at run time.
 */
#pragma once
// The fail panel: retry the level, or skip it after a rewarded ad.
#include "engine/serialize/Fields.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/Panel/PanelFx.h"
#include "game/ProjectBase/Base/SingletonMono.h"

class FailPanel : public SingletonMono<FailPanel> {
public:
    static void Describe(engine::Fields<FailPanel>& f) {
        // childImages, showCount and shown are left out: they are run-time state.
        f.Add("frame", &FailPanel::frame)
            .Add("nowMoney", &FailPanel::nowMoney)
            .Add("btnRetry", &FailPanel::btnRetry)
            .Add("btnAds", &FailPanel::btnAds);
    }

    void Show();
    void Hide();
    void Retry();
    void AdsSkip();

    engine::Ref<engine::Transform> frame;
    engine::Ref<engine::ui::Text> nowMoney;
    engine::Ref<engine::ui::Button> btnRetry;
    engine::Ref<engine::ui::Button> btnAds;
    // Filled in Start from frame; empty when frame is unset.
    panelfx::Images childImages;

    int showCount = 0;
    // True from Show until Hide begins, not until its 0.3 s fade ends.
    bool shown = false;

protected:
    void Start() override;
};

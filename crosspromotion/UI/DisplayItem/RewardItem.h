/*
 * Passes a reward's icon path and amount text to two widgets, either of which may be absent.
 */
#pragma once
// One reward on the reward panel: its icon and amount.
#include "crosspromotion/UI/RewardConfig.h"
#include "engine/object/Component.h"
#include "engine/serialize/Fields.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace CrossPromotion::UI {

class RewardItem : public engine::Component {
public:
    static void Describe(engine::Fields<RewardItem>& f) {
        f.Add("icon", &RewardItem::icon).Add("itemNumCount", &RewardItem::itemNumCount);
    }

    engine::Ref<engine::ui::Image> icon;
    engine::Ref<engine::ui::Text> itemNumCount;

    // The amount is shown exactly as configured and is not parsed here, so "+5" keeps its plus
    // sign and text that is no number still appears.
    void InitDisplay(const RewardItemConfig& rewardItemConfig) {
        if (icon) icon->SetSprite(rewardItemConfig.itemIcon);
        if (itemNumCount) itemNumCount->SetText(rewardItemConfig.itemRewardNum);
    }
};

}  // namespace CrossPromotion::UI

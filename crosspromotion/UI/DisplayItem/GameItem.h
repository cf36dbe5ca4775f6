#pragma once
// One promoted game in a list panel: icon, name, gift badge and play button. A press reports the click and
// watches the install: not installed opens the store page, installed (and recommended, not yet rewarded
// today) records the game and opens the reward panel.
#include <functional>
#include <optional>

#include "crosspromotion/Network/Records.h"
#include "engine/object/Component.h"
#include "engine/routine/Task.h"
#include "engine/serialize/Fields.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace CrossPromotion::UI {

class GameItem : public engine::Component {
public:
    static void Describe(engine::Fields<GameItem>& f) {
        f.Add("gameIcon", &GameItem::gameIcon)
            .Add("gameName", &GameItem::gameName)
            .Add("gamePlayButton", &GameItem::gamePlayButton)
            .Add("giftIcon", &GameItem::giftIcon)
            .Add("iconMainButton", &GameItem::iconMainButton)
            .Add("nonPromotionIcon", &GameItem::nonPromotionIcon)
            .Add("needPromotionIcon", &GameItem::needPromotionIcon)
            .Add("alreadyPromotionIcon", &GameItem::alreadyPromotionIcon);
    }

    engine::Ref<engine::ui::Image> gameIcon;
    engine::Ref<engine::ui::Text> gameName;
    engine::Ref<engine::ui::Button> gamePlayButton;
    engine::Ref<engine::ui::Image> giftIcon;
    engine::Ref<engine::ui::Button> iconMainButton;
    engine::ui::SpritePtr nonPromotionIcon;
    engine::ui::SpritePtr needPromotionIcon;
    engine::ui::SpritePtr alreadyPromotionIcon;

    // Binds the item to one game; the icon arrives later.
    void InitDisplayItem(const GameInfo& gameInfo, CrossPromotionShowType fromShowType);
    // The gift badge from the game and today's archive.
    void RefreshPromotionStatus();

    const std::optional<GameInfo>& info() const { return gameInfo; }

private:
    engine::Task<void> LoadIcon(std::string endpoint);
    void OnPreview();
    void OnPlayPress();

    std::optional<GameInfo> gameInfo;
    CrossPromotionShowType fromShowType = CrossPromotionShowType::FLOAT;
    // Made once per set-up and given to every watch; it may outlive the item.
    std::function<void(bool)> statusCallback;
};

}  // namespace CrossPromotion::UI

#include "crosspromotion/CrossPromotionComponents.h"

#include "crosspromotion/Animation/TweenerInspector.h"
#include "crosspromotion/Archive/ArchiveManager.h"
#include "crosspromotion/Core/CrossPromotionCore.h"
#include "crosspromotion/Network/HttpHandler.h"
#include "crosspromotion/Network/HttpManager.h"
#include "crosspromotion/UI/DisplayItem/GameItem.h"
#include "crosspromotion/UI/DisplayItem/RewardItem.h"
#include "crosspromotion/UI/IconEntry/IconEntry.h"
#include "crosspromotion/UI/UIManager.h"
#include "crosspromotion/UI/UIPanel/BannerListAppPanel.h"
#include "crosspromotion/UI/UIPanel/GetRewardPanel.h"
#include "crosspromotion/UI/UIPanel/ListAppHorizontalPanel.h"
#include "crosspromotion/UI/UIPanel/ListAppPanel.h"
#include "crosspromotion/UI/UIPanel/SlideListAppHorizontalPanel.h"
#include "crosspromotion/UI/UIPanel/SlideListAppPanel.h"
#include "crosspromotion/Utils/UtilsManager.h"

namespace CrossPromotion {

void RegisterComponents(engine::Registry& registry) {
    registry.Register<Network::HttpManager>("HttpManager");
    registry.Register<Network::HttpHandler>("HttpHandler");
    registry.Register<Core::CrossPromotionCore>("CrossPromotionCore");
    registry.Register<Archive::ArchiveManager>("ArchiveManager");
    registry.Register<Utils::UtilsManager>("UtilsManager");
    registry.Register<UI::UIManager>("UIManager");
    registry.Register<UI::IconEntry>("IconEntry");
    registry.Register<UI::ListAppPanel>("ListAppPanel");
    registry.Register<UI::ListAppHorizontalPanel>("ListAppHorizontalPanel");
    registry.Register<UI::SlideListAppPanel>("SlideListAppPanel");
    registry.Register<UI::SlideListAppHorizontalPanel>("SlideListAppHorizontalPanel");
    registry.Register<UI::BannerListAppPanel>("BannerListAppPanel");
    registry.Register<UI::GameItem>("GameItem");
    registry.Register<UI::GetRewardPanel>("GetRewardPanel");
    registry.Register<UI::RewardItem>("RewardItem");
    registry.Register<Animation::TweenerInspector>("TweenerInspector");
}

}  // namespace CrossPromotion

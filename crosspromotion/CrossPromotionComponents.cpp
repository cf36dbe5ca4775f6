#include "crosspromotion/CrossPromotionComponents.h"

#include "crosspromotion/Archive/ArchiveManager.h"
#include "crosspromotion/Core/CrossPromotionCore.h"
#include "crosspromotion/Network/HttpHandler.h"
#include "crosspromotion/Network/HttpManager.h"
#include "crosspromotion/Utils/UtilsManager.h"

namespace CrossPromotion {

void RegisterComponents(engine::Registry& registry) {
    registry.Register<Network::HttpManager>("HttpManager");
    registry.Register<Network::HttpHandler>("HttpHandler");
    registry.Register<Core::CrossPromotionCore>("CrossPromotionCore");
    registry.Register<Archive::ArchiveManager>("ArchiveManager");
    registry.Register<Utils::UtilsManager>("UtilsManager");
}

}  // namespace CrossPromotion

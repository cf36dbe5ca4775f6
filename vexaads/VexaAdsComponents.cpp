#include "vexaads/VexaAdsComponents.h"

#include "engine/serialize/Registry.h"
#include "vexaads/Adapter/IconAds.h"
#include "vexaads/Ads/VexaNativeAds.h"
#include "vexaads/Extra/HideAfterStart.h"
#include "vexaads/Extra/IconController.h"
#include "vexaads/Test.h"

namespace VexaAds {

void RegisterComponents(engine::Registry& registry) {
    registry.Register<Test>("Test")
        .Register<IconAds>("IconAds")
        .Register<IconController>("IconController")
        .Register<HideAfterStart>("HideAfterStart")
        .Register<VexaNativeAds>("VexaNativeAds");
}

}  // namespace VexaAds

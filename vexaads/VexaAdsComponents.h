#pragma once
namespace engine {
class Registry;
}

namespace VexaAds {
// Lists the native-ad client's component types.
void RegisterComponents(engine::Registry& registry);
}  // namespace VexaAds

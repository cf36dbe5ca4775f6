#pragma once
#include "engine/serialize/Registry.h"

namespace CrossPromotion {

// Lists the package's component types for templates and scenes.
void RegisterComponents(engine::Registry& registry);

}  // namespace CrossPromotion

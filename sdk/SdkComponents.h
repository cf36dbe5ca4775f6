#pragma once
namespace engine {
class Registry;
}

namespace SDPackage {
// Lists the SDK package's component types.
void RegisterComponents(engine::Registry& registry);
}  // namespace SDPackage

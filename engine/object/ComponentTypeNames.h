#pragma once
// The names component types are registered under. The registry (above the objects) fills it; a component
// reads its own type name here without knowing the registry.
#include <string>
#include <typeindex>

namespace engine {

class ComponentTypeNames {
public:
    static void Set(std::type_index type, const std::string& name);
    // The name `type` was registered under; none for a type never registered.
    static const std::string* Find(std::type_index type);
};

}  // namespace engine

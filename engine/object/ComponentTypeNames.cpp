/*
 * Keeps one process-wide map from C++ type to registered name; setting a type again replaces its
 * name.
 */
#include "engine/object/ComponentTypeNames.h"

#include <map>

namespace engine {
namespace {
std::map<std::type_index, std::string>& Names() {
    static auto* names = new std::map<std::type_index, std::string>();  // lives to exit, like the registry
    return *names;
}
}  // namespace

void ComponentTypeNames::Set(std::type_index type, const std::string& name) {
    Names().insert_or_assign(type, name);
}

const std::string* ComponentTypeNames::Find(std::type_index type) {
    auto& names = Names();
    auto it = names.find(type);
    // Map nodes never move, so the pointer stays valid as other types are added.
    return it == names.end() ? nullptr : &it->second;
}

}  // namespace engine

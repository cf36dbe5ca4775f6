/*
 * Maps component names to their type descriptions in one process-wide table, and resolves the
 * object paths used by reference fields. Add also records the name under the C++ type, which is
 * where NameOf looks it up.
 */
#include "engine/serialize/Registry.h"

#include "engine/object/ComponentTypeNames.h"
#include "engine/object/Object.h"

namespace engine {

Registry& Registry::Get() {
    static Registry* r = new Registry();
    return *r;
}

void Registry::Add(ComponentType type, std::type_index index) {
    // Copied first, because `type` is moved from before the name is last used.
    std::string name = type.name;
    // Adding a name again destroys the earlier entry, so pointers Find gave out for it become
    // invalid.
    byName_[name] = std::make_unique<ComponentType>(std::move(type));
    ComponentTypeNames::Set(index, name);
}

const ComponentType* Registry::Find(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const std::string* Registry::NameOf(std::type_index type) const {
    return ComponentTypeNames::Find(type);
}

std::vector<std::string> Registry::Names() const {
    std::vector<std::string> out;
    for (auto& [n, t] : byName_)
        out.push_back(n);
    return out;
}

std::unique_ptr<Component> CreateComponent(const ComponentType& type) {
    return type.create();
}

namespace detail {
Object* ResolveObjectOrThrow(LoadContext& ctx, const std::string& path) {
    // A context without a resolver fails like an unknown path.
    Object* o = ctx.resolve ? ctx.resolve(path) : nullptr;
    if (o == nullptr) throw FieldError("no object at path '" + path + "'");
    return o;
}
Transform* TransformOf(Object* o) {
    return &o->transform();
}
}  // namespace detail

}  // namespace engine

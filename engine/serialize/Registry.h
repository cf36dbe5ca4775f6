#pragma once
// Component types by name, with their serialised fields. Each package lists its types in one
// RegisterComponents(engine::Registry&) function that app/main.cpp calls.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/object/Component.h"
#include "engine/serialize/Fields.h"

namespace engine {

struct ComponentType {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    struct Field {
        std::string name;
        std::function<void(Component&, const Json&, LoadContext&)> read;
    };
    std::vector<Field> fields;
    const Field* FindField(const std::string& n) const {
        for (auto& f : fields)
            if (f.name == n) return &f;
        return nullptr;
    }
};

class Registry {
public:
    static Registry& Get();

    // T needs a default constructor and `static void Describe(engine::Fields<T>&)`.
    template <class T>
    Registry& Register(const std::string& name) {
        Fields<T> fields;
        T::Describe(fields);
        ComponentType type;
        type.name = name;
        type.create = [] { return std::unique_ptr<Component>(new T()); };
        for (auto& e : fields.entries()) {
            auto read = e.read;
            type.fields.push_back({e.name, [read](Component& c, const Json& j, LoadContext& ctx) {
                                       read(static_cast<T&>(c), j, ctx);
                                   }});
        }
        Add(std::move(type), std::type_index(typeid(T)));
        return *this;
    }

    const ComponentType* Find(const std::string& name) const;
    const std::string* NameOf(std::type_index type) const;
    std::vector<std::string> Names() const;

private:
    void Add(ComponentType type, std::type_index index);
    std::map<std::string, std::unique_ptr<ComponentType>> byName_;
};

// Builds a registered component by name and gives it its type name.
std::unique_ptr<Component> CreateComponent(const ComponentType& type);

}  // namespace engine

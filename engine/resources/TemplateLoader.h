#pragma once
// Builds objects from template and scene files.
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/json/JsonTypes.h"

namespace engine {

class Object;
class Transform;

class TemplateError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TemplateLoader {
public:
    // Builds the object tree of a template document; throws TemplateError naming file, object and field.
    // Hooks of the new objects run when the whole tree stands (unless `finish` is false: the caller
    // finishes). `resource` is the document's own resource path, when it has one: a nested template naming
    // it again is a cycle.
    static Object* Build(const Json& doc, const std::string& file, Transform* parent, bool finish = true,
                         const std::string& resource = {});
    // Builds every object of a scene document ({"name":..., "objects":[...]}) at the root of the active
    // scene.
    static std::vector<Object*> BuildScene(const Json& doc, const std::string& file);
};

}  // namespace engine

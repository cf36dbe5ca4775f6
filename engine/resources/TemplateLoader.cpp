/*
 * Turns a parsed template or scene document into live objects. Build and BuildScene each set up a
 * Builder, which walks the JSON depth first: an object is created or taken from a nested template,
 * then gets its common values, components and children. Field readers may leave work in
 * ctx.deferred, which runs once the tree stands, so a reference can point to an object that comes
 * later in the file. A nested template gets a Builder of its own but records into the same created
 * list. Errors travel as exceptions to the entry point, which destroys everything on that list and
 * rethrows.
 */
#include "engine/resources/TemplateLoader.h"

#include <algorithm>

#include "engine/core/Files.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/object/Object.h"
#include "engine/resources/Resources.h"
#include "engine/serialize/Registry.h"

namespace engine {
namespace {

[[noreturn]] void Fail(const std::string& file, const std::string& objectPath, const std::string& field,
                       const std::string& what) {
    std::string msg = file + ": object '" + objectPath + "'";
    if (!field.empty()) msg += ", field '" + field + "'";
    throw TemplateError(msg + ": " + what);
}

// The z argument counts only for a two-element list: with z = 1, [4, 5] gives {4, 5, 1}, while [4,
// 5, 6] keeps its own 6.
Vec3 ReadVec(const Json& j, const std::string& file, const std::string& path, const char* field,
             float z = 0) {
    if (j.is_number()) return {j.get<float>(), j.get<float>(), 1};
    if (!j.is_array() || j.size() < 2 || j.size() > 3)
        Fail(file, path, field, "expected [x, y] or [x, y, z]");
    for (auto& e : j)
        if (!e.is_number()) Fail(file, path, field, "expected numbers");
    return {j[0].get<float>(), j[1].get<float>(), j.size() == 3 ? j[2].get<float>() : z};
}

// State for building one file. References resolve against this builder's own root or scene roots,
// so a nested template cannot reach objects of the file that places it.
struct Builder {
    std::string file;
    LoadContext ctx;
    Object* root = nullptr;
    std::vector<Object*> sceneRoots;  // scene files resolve from these
    bool scene = false;
    std::vector<Ref<Object>>* created = nullptr;  // everything made, to undo a failed build
    // Resource paths of the templates being built around this one, outermost first: a template that
    // (through others) names itself would recurse until the stack runs out.
    std::vector<std::string> chain;

    // In a template the path starts below the root, whose own name is not part of it, and an empty
    // path or "." means the root itself. In a scene the first segment names a root object.
    Object* ResolvePath(const std::string& path) {
        if (!scene) {
            if (path.empty() || path == ".") return root;
            Transform* t = root->transform().Find(path);
            return t != nullptr ? &t->gameObject() : nullptr;
        }
        // "Map/Coin/Icon" gives first = "Map" and looks up "Coin/Icon" below it. Without a slash,
        // the whole path is the root's name. If roots share a name, the first in file order
        // decides, even when the rest of the path is not found under it.
        auto slash = path.find('/');
        std::string first = path.substr(0, slash);
        for (Object* r : sceneRoots)
            if (r->name() == first) {
                if (slash == std::string::npos) return r;
                Transform* t = r->transform().Find(path.substr(slash + 1));
                return t != nullptr ? &t->gameObject() : nullptr;
            }
        return nullptr;
    }

    // Touches only the keys that are present, so an object made from a template keeps the
    // template's values for the others.
    void ApplyCommon(Object& obj, const Json& j, const std::string& path) {
        if (auto it = j.find("active"); it != j.end()) {
            if (!it->is_boolean()) Fail(file, path, "active", "expected true or false");
            obj.SetActive(it->get<bool>());
        }
        if (auto it = j.find("layer"); it != j.end()) {
            if (!it->is_string()) Fail(file, path, "layer", "expected a layer name");
            int layer = Layers::NameToLayer(it->get<std::string>());
            if (layer < 0) Fail(file, path, "layer", "unknown layer '" + it->get<std::string>() + "'");
            obj.SetLayer(layer);
        }
        Transform& t = obj.transform();
        if (auto it = j.find("position"); it != j.end())
            t.SetLocalPosition(ReadVec(*it, file, path, "position"));
        // A lone number is a turn about z: 90 becomes {0, 0, 90}.
        if (auto it = j.find("rotation"); it != j.end()) {
            if (it->is_number())
                t.SetLocalEulerAngles({0, 0, it->get<float>()});
            else
                t.SetLocalEulerAngles(ReadVec(*it, file, path, "rotation"));
        }
        // A lone 2 becomes {2, 2, 1}, and the list [2, 3] becomes {2, 3, 1}. The default z of 1 is
        // passed because ReadVec would otherwise fill in 0 and flatten the object.
        if (auto it = j.find("scale"); it != j.end()) {
            if (it->is_number()) {
                float s = it->get<float>();
                t.SetLocalScale({s, s, 1});
            } else {
                t.SetLocalScale(ReadVec(*it, file, path, "scale", 1));
            }
        }
    }

    // Serves both new components and the "set" overrides of a template. Keys that are absent leave
    // the component's fields as they are; an unknown key is an error rather than being skipped.
    void ReadFields(Component& c, const ComponentType& type, const Json& cj, const std::string& path) {
        for (auto it = cj.begin(); it != cj.end(); ++it) {
            const std::string& key = it.key();
            if (key == "type") continue;
            if (key == "enabled") {
                if (!it->is_boolean()) Fail(file, path, type.name + ".enabled", "expected true or false");
                c.SetEnabled(it->get<bool>());
                continue;
            }
            const ComponentType::Field* f = type.FindField(key);
            if (f == nullptr) Fail(file, path, type.name + "." + key, "the component has no such field");
            ctx.objectPath = path;
            try {
                // A FieldError knows only what is wrong with the value; it is rethrown with the
                // file, object and component field added.
                f->read(c, *it, ctx);
            } catch (const FieldError& e) {
                Fail(file, path, type.name + "." + key, e.what());
            }
        }
    }

    void AddComponents(Object& obj, const Json& list, const std::string& path) {
        if (!list.is_array()) Fail(file, path, "components", "expected a list");
        for (auto& cj : list) {
            if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
                Fail(file, path, "components", "each component needs a \"type\"");
            std::string typeName = cj["type"].get<std::string>();
            const ComponentType* type = Registry::Get().Find(typeName);
            if (type == nullptr) Fail(file, path, "components", "unknown component type '" + typeName + "'");
            // The component is attached before its fields are read, so after a bad field it goes
            // away with its object when the build is undone.
            Component* c = obj.AddComponent(CreateComponent(*type));
            ReadFields(*c, *type, cj, path);
        }
    }

    Object* BuildObject(const Json& j, Transform* parent, const std::string& parentPath) {
        if (!j.is_object()) Fail(file, parentPath, "", "an object must be a JSON object");
        std::string name = j.value("name", std::string("GameObject"));
        // Used for messages only: "Map" and "Coin" give "Map/Coin". A nested template starts again
        // from an empty path, to match the file named beside it.
        std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        Object* obj = nullptr;
        if (auto it = j.find("template"); it != j.end()) {
            if (!it->is_string()) Fail(file, path, "template", "expected a resource path");
            // The nested tree comes back complete, with its own references resolved. Everything
            // below is then laid over its root, so values given here win over those in the
            // template.
            obj = BuildNested(it->get<std::string>(), parent, path);
            // Without this test the default "GameObject" would replace the name the template gave
            // its root.
            if (j.contains("name")) obj->SetName(name);
            if (auto set = j.find("set"); set != j.end()) {
                if (!set->is_object()) Fail(file, path, "set", "expected {\"Type\": {fields}}");
                for (auto s = set->begin(); s != set->end(); ++s) {
                    const ComponentType* type = Registry::Get().Find(s.key());
                    if (type == nullptr) Fail(file, path, "set", "unknown component type '" + s.key() + "'");
                    Component* target = nullptr;
                    // Only components on the template's root are considered, not those of its
                    // children. The loop does not stop at a match, so with two of the same type
                    // the last one is changed.
                    for (auto& c : obj->components())
                        if (c->typeName() == type->name) target = c.get();
                    if (target == nullptr) Fail(file, path, "set", "the template has no " + s.key());
                    ReadFields(*target, *type, *s, path);
                }
            }
        } else {
            obj = World::Get().CreateConstructing(name, parent);
            // Recorded at once, before anything later can throw. Objects from a nested template
            // are not added here, since the nested builder has already put them on the same list.
            if (created != nullptr) created->push_back(Ref<Object>(obj));
        }
        ApplyCommon(*obj, j, path);
        if (auto it = j.find("components"); it != j.end()) AddComponents(*obj, *it, path);
        if (auto it = j.find("children"); it != j.end()) {
            if (!it->is_array()) Fail(file, path, "children", "expected a list");
            for (auto& cj : *it)
                BuildObject(cj, &obj->transform(), path);
        }
        return obj;
    }

    Object* BuildNested(const std::string& resource, Transform* parent, const std::string& path) {
        // The chain holds only the templates around this one, so two siblings may use the same
        // template. With a and b in the chain, naming a again reports "a -> b -> a".
        if (std::find(chain.begin(), chain.end(), resource) != chain.end()) {
            std::string names;
            for (const auto& c : chain)
                names += c + " -> ";
            Fail(file, path, "template", "templates name each other in a cycle: " + names + resource);
        }
        auto nestedFile = Resources::Resolve(resource, {".json"});
        if (!nestedFile) Fail(file, path, "template", "no template '" + resource + "'");
        auto text = ReadFile(*nestedFile);
        if (!text) Fail(*nestedFile, "", "", "cannot be read");
        std::string reason;
        auto doc = ParseJson(*text, &reason);
        if (!doc) Fail(*nestedFile, "", "", "not valid JSON (" + reason + ")");
        Builder nested;
        nested.file = *nestedFile;
        nested.created = created;
        nested.chain = chain;
        nested.chain.push_back(resource);
        // Construction is not finished here; that waits for the outermost root, when the
        // surrounding tree is complete too.
        return nested.BuildRoot(*doc, parent);
    }

    Object* BuildRoot(const Json& doc, Transform* parent) {
        ctx.file = file;
        // Captures this, so the builder must stay where it is until the deferred work has run.
        ctx.resolve = [this](const std::string& p) { return ResolvePath(p); };
        // root stays null until the whole tree is built, which is why references cannot be
        // resolved any earlier.
        root = BuildObject(doc, parent, "");
        RunDeferred();
        return root;
    }

    void RunDeferred() {
        auto deferred = std::move(ctx.deferred);
        ctx.deferred.clear();
        for (auto& d : deferred) {
            try {
                d();
            } catch (const FieldError& e) {
                Fail(file, ctx.objectPath, "reference", e.what());
            }
        }
    }
};

}  // namespace

Object* TemplateLoader::Build(const Json& doc, const std::string& file, Transform* parent, bool finish,
                              const std::string& resource) {
    Builder b;
    b.file = file;
    // With no resource path given, a cycle through this document is still found, one round later,
    // once it has been nested by name.
    if (!resource.empty()) b.chain.push_back(resource);
    std::vector<Ref<Object>> created;
    b.created = &created;
    Object* root = nullptr;
    try {
        root = b.BuildRoot(doc, parent);
    } catch (...) {  // undo the half-built objects, then let the caller see the failure
        // The list holds Refs, so an entry whose object is already gone is passed over.
        for (auto& r : created)
            if (r) World::Get().DestroyNow(r.get());
        throw;
    }
    if (finish) World::Get().FinishConstruction(*root);
    return root;
}

std::vector<Object*> TemplateLoader::BuildScene(const Json& doc, const std::string& file) {
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
        throw TemplateError(file + ": a scene needs an \"objects\" list");
    Builder b;
    b.file = file;
    b.scene = true;
    std::vector<Ref<Object>> created;
    b.created = &created;
    b.ctx.file = file;
    // Does the setup of BuildRoot by hand, because a scene has many roots. The deferred work runs
    // once after all of them, so a reference in the first object can name the last.
    b.ctx.resolve = [&b](const std::string& p) { return b.ResolvePath(p); };
    try {
        for (auto& oj : doc["objects"])
            b.sceneRoots.push_back(b.BuildObject(oj, nullptr, ""));
        b.RunDeferred();
    } catch (...) {  // undo the half-built objects, then let the caller see the failure
        for (auto& r : created)
            if (r) World::Get().DestroyNow(r.get());
        throw;
    }
    // A separate loop, so that the first object is finished only when all the others exist and
    // their references are set.
    for (Object* o : b.sceneRoots)
        World::Get().FinishConstruction(*o);
    return b.sceneRoots;
}

}  // namespace engine

#pragma once
// Serialised fields of component types, read from scene and template files.
//
//   static void Describe(engine::Fields<Cannon>& f) { f.Add("isAuto", &Cannon::isAuto).Add("ball",
//   &Cannon::ball); }
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "engine/object/Object.h"
#include "engine/core/Ref.h"

namespace engine {

using Json = nlohmann::ordered_json;

// A field that cannot be read; the loader adds the file, object path and field name.
class FieldError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What a field reader may use while a file is being built.
class LoadContext {
public:
    std::string file;
    // Object whose fields are being read, as a path from the file's root.
    std::string objectPath;
    // Runs after every object of the file exists (references by path).
    void Defer(std::function<void()> fn) { deferred.push_back(std::move(fn)); }
    // An object by path from the file's root ("" is the root itself; a scene resolves from its root objects).
    std::function<Object*(const std::string&)> resolve;
    std::vector<std::function<void()>> deferred;
};

// How a value of type V is read from JSON. Specialise it for new field types.
template <class V, class = void>
struct FieldCodec;

template <>
struct FieldCodec<bool> {
    static void Read(const Json& j, bool& out, LoadContext&) {
        if (!j.is_boolean()) throw FieldError("expected true or false");
        out = j.get<bool>();
    }
};
template <>
struct FieldCodec<int> {
    static void Read(const Json& j, int& out, LoadContext&) {
        if (!j.is_number_integer()) throw FieldError("expected a whole number");
        auto v = j.get<int64_t>();
        if (v < INT32_MIN || v > INT32_MAX) throw FieldError("number out of range");
        out = static_cast<int>(v);
    }
};
template <>
struct FieldCodec<float> {
    static void Read(const Json& j, float& out, LoadContext&) {
        if (!j.is_number()) throw FieldError("expected a number");
        out = j.get<float>();
    }
};
template <>
struct FieldCodec<double> {
    static void Read(const Json& j, double& out, LoadContext&) {
        if (!j.is_number()) throw FieldError("expected a number");
        out = j.get<double>();
    }
};
template <>
struct FieldCodec<std::string> {
    static void Read(const Json& j, std::string& out, LoadContext&) {
        if (!j.is_string()) throw FieldError("expected a text");
        out = j.get<std::string>();
    }
};
template <>
struct FieldCodec<Vec2> {
    static void Read(const Json& j, Vec2& out, LoadContext&) {
        if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
            throw FieldError("expected [x, y]");
        out = {j[0].get<float>(), j[1].get<float>()};
    }
};
template <>
struct FieldCodec<Vec3> {
    static void Read(const Json& j, Vec3& out, LoadContext&) {
        if (!j.is_array() || (j.size() != 2 && j.size() != 3))
            throw FieldError("expected [x, y] or [x, y, z]");
        for (auto& e : j)
            if (!e.is_number()) throw FieldError("expected numbers");
        out = {j[0].get<float>(), j[1].get<float>(), j.size() == 3 ? j[2].get<float>() : 0.0f};
    }
};
template <>
struct FieldCodec<Color> {
    static void Read(const Json& j, Color& out, LoadContext&) {
        if (j.is_string()) {
            auto s = j.get<std::string>();
            if (s.empty() || s[0] != '#' || (s.size() != 7 && s.size() != 9))
                throw FieldError("expected \"#RRGGBB[AA]\"");
            out = Color::FromHex(s.c_str());
            return;
        }
        if (!j.is_array() || (j.size() != 3 && j.size() != 4))
            throw FieldError("expected \"#RRGGBB\" or [r, g, b, a]");
        for (auto& e : j)
            if (!e.is_number()) throw FieldError("expected numbers");
        out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(),
               j.size() == 4 ? j[3].get<float>() : 1.0f};
    }
};
// Enumerations are read from their number.
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void Read(const Json& j, E& out, LoadContext&) {
        if (!j.is_number_integer()) throw FieldError("expected the enumeration's number");
        out = static_cast<E>(j.get<int>());
    }
};
template <class V>
struct FieldCodec<std::vector<V>> {
    static void Read(const Json& j, std::vector<V>& out, LoadContext& ctx) {
        if (!j.is_array()) throw FieldError("expected a list");
        out.clear();
        out.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            try {
                FieldCodec<V>::Read(j[i], out[i], ctx);
            } catch (const FieldError& e) {
                throw FieldError("item " + std::to_string(i) + ": " + e.what());
            }
        }
    }
};

namespace detail {
Object* ResolveObjectOrThrow(LoadContext& ctx, const std::string& path);
Transform* TransformOf(Object* o);
}  // namespace detail

// References by path from the file's root: to an object, its transform, or a component on it.
template <class T>
struct FieldCodec<Ref<T>> {
    static void Read(const Json& j, Ref<T>& out, LoadContext& ctx) {
        if (j.is_null()) {
            out = {};
            return;
        }
        if (!j.is_string()) throw FieldError("expected a path to an object");
        std::string path = j.get<std::string>();
        std::string file = ctx.file, where = ctx.objectPath;
        Ref<T>* target = &out;
        ctx.Defer([target, path, &ctx]() {
            Object* o = detail::ResolveObjectOrThrow(ctx, path);
            if constexpr (std::is_same_v<T, Object>) {
                *target = Ref<Object>(o);
            } else if constexpr (std::is_same_v<T, Transform>) {
                *target = Ref<Transform>(detail::TransformOf(o));
            } else {
                T* c = o->template GetComponent<T>();
                if (c == nullptr)
                    throw FieldError("object '" + path + "' has no component of the field's type");
                *target = Ref<T>(c);
            }
        });
    }
};

// Component types register their serialised fields once.
template <class T>
class Fields {
public:
    using Reader = std::function<void(T&, const Json&, LoadContext&)>;
    template <class V>
    Fields& Add(std::string name, V T::*member) {
        entries_.push_back({std::move(name), [member](T& obj, const Json& j, LoadContext& ctx) {
                                FieldCodec<V>::Read(j, obj.*member, ctx);
                            }});
        return *this;
    }
    // A field with its own reader (for values that need more than a plain assignment).
    Fields& Custom(std::string name, Reader reader) {
        entries_.push_back({std::move(name), std::move(reader)});
        return *this;
    }
    struct Entry {
        std::string name;
        Reader read;
    };
    std::vector<Entry>& entries() { return entries_; }

private:
    std::vector<Entry> entries_;
};

}  // namespace engine

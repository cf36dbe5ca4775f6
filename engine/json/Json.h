#pragma once
// The engine's JSON: an insertion-ordered tree, a record serialiser (Serialize) and a record mapper (Map).
//
// A record lists its fields once, in declaration order, with ENGINE_JSON_RECORD inside the struct or
// ENGINE_JSON_RECORD_NON_INTRUSIVE beside it (same namespace, after the struct):
//
//     struct CarInfo {
//         bool isLock = true;
//         std::string prefabName;
//         ENGINE_JSON_RECORD(CarInfo, isLock, prefabName)
//     };
//     std::string text = engine::Serialize(car);                 // {"isLock":true,"prefabName":""}
//     std::optional<CarInfo> back = engine::Map<CarInfo>(text, &error);
//
// nlohmann's NLOHMANN_DEFINE_TYPE_* macros (3.11) only convert to and from nlohmann::json, whose objects sort
// their keys; these macros convert to and from engine::Json, so keys come out in the order the fields are
// listed. They reuse nlohmann's field-list expansion (NLOHMANN_JSON_PASTE, up to 64 fields) as its own do.
//
// Reading is strict about types and lenient about presence: a missing key keeps the value the record's
// constructor gave it (the "with default" behaviour); a value of the wrong type fails the whole read, with
// the field's path in the message. Wrong types include a text for a number, null for a text, a fraction or an
// out-of-range number for an integer (1.5 or 1e300 into int never reaches a cast), a number for a bool.
// std::optional<T> reads null as empty and writes empty as null; float fields are written in their shortest
// form (0.01f as 0.01, not 0.009999999776482582). Supported field types: bool, integers, float, double,
// std::string, enums (as their number), Json, std::optional, std::vector, std::map<std::string, ...>,
// records; anything else goes through nlohmann's own conversion.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

using Json = nlohmann::ordered_json;

// Deeper input is refused by ParseJson and Map: it would only come from a broken or hostile source, and
// writing such a tree back out recurses once per level.
constexpr int kMaxJsonDepth = 256;

// A failed read of a record. what() is "path: reason", e.g. "carList[2].isLock: expected a boolean, got
// string".
class JsonError : public std::runtime_error {
public:
    JsonError(std::string path, std::string reason);
    const std::string& path() const { return path_; }
    const std::string& reason() const { return reason_; }
    // The same error seen from the object holding `field` / the array holding element `index`.
    JsonError InField(std::string_view field) const;
    JsonError AtIndex(size_t index) const;

private:
    std::string path_;
    std::string reason_;
};

// Parses a whole JSON text (nothing but white space may follow it). nullopt on bad text, with the reason in
// `error` when given; never throws.
std::optional<Json> ParseJson(std::string_view text, std::string* error = nullptr);

// Compact text, no white space, UTF-8 kept as is (invalid UTF-8 in a text becomes U+FFFD instead of failing).
std::string Dump(const Json& value);

// Compact text in printable ASCII only: quote and backslash escaped, \b \f \n \r \t as two-character escapes,
// every other character outside 0x20..0x7E as \uXXXX with upper-case hex digits (beyond U+FFFF as a surrogate
// pair), and floating-point numbers in their shortest round-trip form without a forced fraction (0,
// 0.01, 1.5). For peers that expect text written that way.
std::string DumpAscii(const Json& value);

namespace json_detail {

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
struct IsTextMap : std::false_type {};
template <class V, class C, class A>
struct IsTextMap<std::map<std::string, V, C, A>> : std::true_type {};

// Types declared with ENGINE_JSON_RECORD or ENGINE_JSON_RECORD_NON_INTRUSIVE.
template <class T>
concept Record = requires(const T* p) {
    engine_json_record_tag(p);
};

[[noreturn]] void Fail(const Json& found, std::string_view expected);
void RequireObject(const Json& value);
// The double nearest to the shortest decimal text of `v`.
double ShortestFloat(float v);

template <class I>
I ReadInteger(const Json& in) {
    using Limits = std::numeric_limits<I>;
    if (in.is_number_unsigned()) {
        uint64_t u = in.get<uint64_t>();
        if (std::in_range<I>(u)) return static_cast<I>(u);
    } else if (in.is_number_integer()) {
        int64_t s = in.get<int64_t>();
        if (std::in_range<I>(s)) return static_cast<I>(s);
    } else if (in.is_number_float()) {
        double d = in.get<double>();
        // Bounds as exact powers of two: the type's range is [min, 2^digits).
        const double upper = std::ldexp(1.0, Limits::digits);
        const double lower = Limits::is_signed ? -upper : 0.0;
        if (std::isfinite(d) && d == std::trunc(d) && d >= lower && d < upper) return static_cast<I>(d);
        if (std::isfinite(d) && d != std::trunc(d)) Fail(in, "an integer");
    } else {
        Fail(in, "an integer");
    }
    Fail(in, "an integer from " + std::to_string(Limits::min()) + " to " + std::to_string(Limits::max()));
}

template <class F>
F ReadFloating(const Json& in) {
    if (!in.is_number()) Fail(in, "a number");
    double d = in.get<double>();
    if constexpr (std::is_same_v<F, float>) {
        // Above FLT_MAX by less than half a step still rounds to FLT_MAX (its shortest text, 3.4028235e+38,
        // does).
        const double limit = std::ldexp(1.0, 128) - std::ldexp(1.0, 103);
        if (std::isfinite(d) && std::fabs(d) >= limit) Fail(in, "a number in float range");
        const double largest = static_cast<double>(std::numeric_limits<float>::max());
        if (std::isfinite(d)) d = std::clamp(d, -largest, largest);
    }
    return static_cast<F>(d);
}

template <class T>
void ReadValue(const Json& in, T& out) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!in.is_boolean()) Fail(in, "a boolean");
        out = in.get<bool>();
    } else if constexpr (std::is_integral_v<T>) {
        out = ReadInteger<T>(in);
    } else if constexpr (std::is_floating_point_v<T>) {
        out = ReadFloating<T>(in);
    } else if constexpr (std::is_enum_v<T>) {
        if (in.is_number()) {
            out = static_cast<T>(ReadInteger<std::underlying_type_t<T>>(in));
        } else {
            try {
                in.get_to(out);  // an enum given names with NLOHMANN_JSON_SERIALIZE_ENUM
            } catch (const nlohmann::json::exception& e) {
                throw JsonError({}, e.what());
            }
        }
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!in.is_string()) Fail(in, "a text");
        out = in.template get_ref<const std::string&>();
    } else if constexpr (std::is_same_v<T, Json>) {
        out = in;
    } else if constexpr (IsOptional<T>::value) {
        if (in.is_null()) {
            out.reset();
        } else {
            if (out) {
                ReadValue(in, *out);
            } else {
                // Not emplace(): clang 14 finds a record nested in another struct not default-constructible
                // (is_constructible) and refuses; value-initialising it directly is fine.
                typename T::value_type fresh{};
                ReadValue(in, fresh);
                out = std::move(fresh);
            }
        }
    } else if constexpr (IsVector<T>::value) {
        if (!in.is_array()) Fail(in, "an array");
        T result;
        result.reserve(in.size());
        for (size_t i = 0; i < in.size(); ++i) {
            typename T::value_type element{};
            try {
                ReadValue(in[i], element);
            } catch (const JsonError& e) {
                throw e.AtIndex(i);
            }
            result.push_back(std::move(element));
        }
        out = std::move(result);
    } else if constexpr (IsTextMap<T>::value) {
        if (!in.is_object()) Fail(in, "an object");
        T result;
        for (auto it = in.begin(); it != in.end(); ++it) {
            typename T::mapped_type element{};
            try {
                ReadValue(it.value(), element);
            } catch (const JsonError& e) {
                throw e.InField(it.key());
            }
            result.insert_or_assign(it.key(), std::move(element));
        }
        out = std::move(result);
    } else if constexpr (Record<T>) {
        from_json(in, out);
    } else {
        try {
            in.get_to(out);
        } catch (const nlohmann::json::exception& e) {
            throw JsonError({}, e.what());
        }
    }
}

template <class T>
void WriteValue(Json& out, const T& v) {
    if constexpr (std::is_same_v<T, float>) {
        out = ShortestFloat(v);
    } else if constexpr (IsOptional<T>::value) {
        if (v) {
            WriteValue(out, *v);
        } else {
            out = nullptr;
        }
    } else if constexpr (IsVector<T>::value) {
        out = Json::array();
        for (const auto& element : v) {
            Json item;
            WriteValue(item, static_cast<const typename T::value_type&>(element));
            out.push_back(std::move(item));
        }
    } else if constexpr (IsTextMap<T>::value) {
        out = Json::object();
        for (const auto& [key, element] : v) {
            Json item;
            WriteValue(item, element);
            out[key] = std::move(item);
        }
    } else if constexpr (Record<T>) {
        to_json(out, v);
    } else {
        out = v;
    }
}

template <class T>
void ReadField(const Json& object, const char* name, T& field) {
    auto it = object.find(name);
    if (it == object.end()) return;  // missing: keep the constructor's value
    try {
        ReadValue(*it, field);
    } catch (const JsonError& e) {
        throw e.InField(name);
    }
}

template <class T>
void WriteField(Json& object, const char* name, const T& field) {
    Json item;
    WriteValue(item, field);
    object[name] = std::move(item);
}

}  // namespace json_detail

// The tree of a value (record, list, map, number, text...).
template <class T>
Json ToJson(const T& value) {
    Json out;
    json_detail::WriteValue(out, value);
    return out;
}

// Reads a value from a tree; nullopt with the reason in `error` on any mismatch. Never throws.
template <class T>
std::optional<T> FromJson(const Json& tree, std::string* error = nullptr) {
    T value{};
    try {
        json_detail::ReadValue(tree, value);
    } catch (const std::exception& e) {
        if (error != nullptr) *error = e.what();
        return std::nullopt;
    }
    return value;
}

// Compact JSON of a record, keys in declaration order.
template <class T>
std::string Serialize(const T& value) {
    return Dump(ToJson(value));
}

// As Serialize, in the printable-ASCII form of DumpAscii.
template <class T>
std::string SerializeAscii(const T& value) {
    return DumpAscii(ToJson(value));
}

// Reads a record from JSON text: missing keys keep the constructor's values; bad text or a wrong type gives
// nullopt and the reason in `error`. Never throws.
template <class T>
std::optional<T> Map(std::string_view text, std::string* error = nullptr) {
    auto tree = ParseJson(text, error);
    if (!tree) return std::nullopt;
    return FromJson<T>(*tree, error);
}

}  // namespace engine

// nlohmann 3.11 has no std::optional conversion of its own; this one lets optionals sit in plain Json trees
// too.
namespace nlohmann {
template <class T>
struct adl_serializer<std::optional<T>> {
    template <class BasicJson>
    static void to_json(BasicJson& j, const std::optional<T>& v) {
        if (v) {
            j = *v;
        } else {
            j = nullptr;
        }
    }
    template <class BasicJson>
    static void from_json(const BasicJson& j, std::optional<T>& v) {
        if (j.is_null()) {
            v.reset();
        } else {
            v = j.template get<T>();
        }
    }
};
}  // namespace nlohmann

#define ENGINE_JSON_WRITE_FIELD(field) \
    ::engine::json_detail::WriteField(engine_json_out, #field, engine_json_record.field);
#define ENGINE_JSON_READ_FIELD(field) \
    ::engine::json_detail::ReadField(engine_json_in, #field, engine_json_record.field);

// Inside a struct: ENGINE_JSON_RECORD(Type, field1, field2, ...), fields in the order the JSON should list
// them. A record private to one file (unnamed namespace) may be only read or only written, hence
// maybe_unused.
#define ENGINE_JSON_RECORD(Type, ...)                                                                        \
    [[maybe_unused]] friend void engine_json_record_tag(const Type*) {}                                      \
    [[maybe_unused]] friend void to_json(::engine::Json& engine_json_out, const Type& engine_json_record) {  \
        engine_json_out = ::engine::Json::object();                                                          \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(ENGINE_JSON_WRITE_FIELD, __VA_ARGS__))                      \
    }                                                                                                        \
    [[maybe_unused]] friend void from_json(const ::engine::Json& engine_json_in, Type& engine_json_record) { \
        ::engine::json_detail::RequireObject(engine_json_in);                                                \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(ENGINE_JSON_READ_FIELD, __VA_ARGS__))                       \
    }

// After a struct, in its namespace, for fields that are public (maybe_unused as above).
#define ENGINE_JSON_RECORD_NON_INTRUSIVE(Type, ...)                                                          \
    [[maybe_unused]] inline void engine_json_record_tag(const Type*) {}                                      \
    [[maybe_unused]] inline void to_json(::engine::Json& engine_json_out, const Type& engine_json_record) {  \
        engine_json_out = ::engine::Json::object();                                                          \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(ENGINE_JSON_WRITE_FIELD, __VA_ARGS__))                      \
    }                                                                                                        \
    [[maybe_unused]] inline void from_json(const ::engine::Json& engine_json_in, Type& engine_json_record) { \
        ::engine::json_detail::RequireObject(engine_json_in);                                                \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(ENGINE_JSON_READ_FIELD, __VA_ARGS__))                       \
    }

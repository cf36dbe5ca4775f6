#pragma once
// Enumerations of the package in template files: by name ("ListAppPanel") or by number. A number outside
// the names is kept as it is: the components treat unknown values themselves.
#include <array>
#include <string>

#include "engine/serialize/Fields.h"

namespace CrossPromotion::Utils {

template <class E, size_t N>
void ReadNamedEnum(const engine::Json& j, E& out, const std::array<const char*, N>& names) {
    if (j.is_number_integer()) {
        auto v = j.get<int64_t>();
        if (v < INT32_MIN || v > INT32_MAX) throw engine::FieldError("number out of range");
        out = static_cast<E>(static_cast<int>(v));
        return;
    }
    if (!j.is_string()) throw engine::FieldError("expected a name or a number");
    const std::string name = j.get<std::string>();
    for (size_t i = 0; i < N; ++i)
        if (name == names[i]) {
            out = static_cast<E>(static_cast<int>(i));
            return;
        }
    throw engine::FieldError("unknown value '" + name + "'");
}

// Name of a value numbered like `names`, or nullptr outside them.
template <class E, size_t N>
const char* EnumName(E value, const std::array<const char*, N>& names) {
    auto i = static_cast<int>(value);
    if (i < 0 || static_cast<size_t>(i) >= N) return nullptr;
    return names[static_cast<size_t>(i)];
}

}  // namespace CrossPromotion::Utils

// One line per enumeration: FieldCodec reading it by name or number.
#define CP_NAMED_ENUM_FIELD(Enum, namesFn)                             \
    namespace engine {                                                 \
    template <>                                                        \
    struct FieldCodec<Enum> {                                          \
        static void Read(const Json& j, Enum& out, LoadContext&) {     \
            ::CrossPromotion::Utils::ReadNamedEnum(j, out, namesFn()); \
        }                                                              \
    };                                                                 \
    }

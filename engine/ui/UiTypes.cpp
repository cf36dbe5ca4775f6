/*
 * Reads the UI's enumerations and padding from JSON. Each enumeration codec passes ReadNamed its
 * table of accepted names and values, and ReadNamed either assigns a match or throws a FieldError
 * that lists the names. The padding codec takes an array or an object and hands each side to the
 * int codec. In both paths the output is assigned only once the input has been accepted, so a
 * failed read leaves the caller's value as it was.
 */
#include "engine/ui/UiTypes.h"

#include <initializer_list>
#include <string>
#include <utility>

namespace engine {
namespace {

// Accepts a string that equals a name exactly, case included, or an integer equal to a listed
// value. The string "4" is not taken as the number 4, and 4.0, null or a boolean falls through to
// the error.
template <class E>
void ReadNamed(const Json& j, E& out, std::initializer_list<std::pair<const char*, E>> names) {
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        for (auto& [name, value] : names)
            if (s == name) {
                out = value;
                return;
            }
    } else if (j.is_number_integer()) {
        auto v = j.get<int64_t>();
        // Compared as 64-bit values: narrowing 4294967296 to a 32-bit int first would make it 0
        // and let it pass.
        for (auto& [name, value] : names)
            if (static_cast<int64_t>(value) == v) {
                out = value;
                return;
            }
    }
    // Reached only when nothing matched; for HorizontalWrapMode the message ends in "Wrap,
    // Overflow".
    std::string list;
    for (auto& [name, value] : names)
        list += (list.empty() ? "" : ", ") + std::string(name);
    throw FieldError("expected one of " + list);
}

}  // namespace

void FieldCodec<ui::ScaleMode>::Read(const Json& j, ui::ScaleMode& out, LoadContext&) {
    using E = ui::ScaleMode;
    ReadNamed<E>(
        j, out,
        {{"ConstantPixelSize", E::ConstantPixelSize}, {"ScaleWithScreenSize", E::ScaleWithScreenSize}});
}

// The accepted numbers are 0 and 3; 1 and 2 are errors because no table entry has them.
void FieldCodec<ui::ImageType>::Read(const Json& j, ui::ImageType& out, LoadContext&) {
    using E = ui::ImageType;
    ReadNamed<E>(j, out, {{"Simple", E::Simple}, {"Filled", E::Filled}});
}

void FieldCodec<FillMethod>::Read(const Json& j, FillMethod& out, LoadContext&) {
    using E = FillMethod;
    ReadNamed<E>(j, out,
                 {{"Horizontal", E::Horizontal}, {"Vertical", E::Vertical}, {"Radial360", E::Radial360}});
}

// The table holds all nine anchors, so 0 to 8 are accepted, with 4 read as MiddleCenter.
void FieldCodec<ui::TextAnchor>::Read(const Json& j, ui::TextAnchor& out, LoadContext&) {
    using E = ui::TextAnchor;
    ReadNamed<E>(j, out,
                 {{"UpperLeft", E::UpperLeft},
                  {"UpperCenter", E::UpperCenter},
                  {"UpperRight", E::UpperRight},
                  {"MiddleLeft", E::MiddleLeft},
                  {"MiddleCenter", E::MiddleCenter},
                  {"MiddleRight", E::MiddleRight},
                  {"LowerLeft", E::LowerLeft},
                  {"LowerCenter", E::LowerCenter},
                  {"LowerRight", E::LowerRight}});
}

void FieldCodec<ui::HorizontalWrapMode>::Read(const Json& j, ui::HorizontalWrapMode& out, LoadContext&) {
    using E = ui::HorizontalWrapMode;
    ReadNamed<E>(j, out, {{"Wrap", E::Wrap}, {"Overflow", E::Overflow}});
}

void FieldCodec<ui::SliderDirection>::Read(const Json& j, ui::SliderDirection& out, LoadContext&) {
    using E = ui::SliderDirection;
    ReadNamed<E>(j, out,
                 {{"LeftToRight", E::LeftToRight},
                  {"RightToLeft", E::RightToLeft},
                  {"BottomToTop", E::BottomToTop},
                  {"TopToBottom", E::TopToBottom}});
}

// Clamped is 2, so the number 1 is rejected.
void FieldCodec<ui::MovementType>::Read(const Json& j, ui::MovementType& out, LoadContext&) {
    using E = ui::MovementType;
    ReadNamed<E>(j, out, {{"Unrestricted", E::Unrestricted}, {"Clamped", E::Clamped}});
}

// As with MovementType, only 0 and 2 are valid numbers.
void FieldCodec<ui::FitMode>::Read(const Json& j, ui::FitMode& out, LoadContext&) {
    using E = ui::FitMode;
    ReadNamed<E>(j, out, {{"Unconstrained", E::Unconstrained}, {"PreferredSize", E::PreferredSize}});
}

void FieldCodec<ui::GridCorner>::Read(const Json& j, ui::GridCorner& out, LoadContext&) {
    using E = ui::GridCorner;
    ReadNamed<E>(j, out,
                 {{"UpperLeft", E::UpperLeft},
                  {"UpperRight", E::UpperRight},
                  {"LowerLeft", E::LowerLeft},
                  {"LowerRight", E::LowerRight}});
}

void FieldCodec<ui::GridStartAxis>::Read(const Json& j, ui::GridStartAxis& out, LoadContext&) {
    using E = ui::GridStartAxis;
    ReadNamed<E>(j, out, {{"Horizontal", E::Horizontal}, {"Vertical", E::Vertical}});
}

void FieldCodec<ui::GridConstraint>::Read(const Json& j, ui::GridConstraint& out, LoadContext&) {
    using E = ui::GridConstraint;
    ReadNamed<E>(j, out,
                 {{"Flexible", E::Flexible},
                  {"FixedColumnCount", E::FixedColumnCount},
                  {"FixedRowCount", E::FixedRowCount}});
}

void FieldCodec<ui::RectOffset>::Read(const Json& j, ui::RectOffset& out, LoadContext& ctx) {
    // Starts with all sides 0, so a side absent from an object reads as 0 rather than keeping the
    // value already in out: {"left": 8} gives 8, 0, 0, 0.
    ui::RectOffset r;
    if (j.is_array()) {
        if (j.size() != 4) throw FieldError("expected [left, right, top, bottom]");
        // Array positions follow this order, so [1, 2, 3, 4] sets top to 3 and bottom to 4.
        int* parts[4] = {&r.left, &r.right, &r.top, &r.bottom};
        for (size_t i = 0; i < 4; ++i)
            FieldCodec<int>::Read(j[i], *parts[i], ctx);
    } else if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            int* target = it.key() == "left"     ? &r.left
                          : it.key() == "right"  ? &r.right
                          : it.key() == "top"    ? &r.top
                          : it.key() == "bottom" ? &r.bottom
                                                 : nullptr;
            // An unknown key is an error, so a misspelt side is reported instead of silently
            // reading as 0.
            if (target == nullptr) throw FieldError("unknown side '" + it.key() + "'");
            FieldCodec<int>::Read(*it, *target, ctx);
        }
    } else {
        throw FieldError("expected [left, right, top, bottom]");
    }
    // Copied last: a bad third element throws above with r half filled and out untouched.
    out = r;
}

}  // namespace engine

/*
 * Defines the UI's enumerations and padding type, and declares the FieldCodec specialisations that
 * read them from JSON. The numeric values are part of the file format, because a codec also
 * accepts the number, so renumbering changes what existing files mean. A new enumerator also needs
 * an entry in its codec's table, or its name and number are rejected on reading. Axis and Edge
 * have no codec here.
 */
#pragma once
// Small value types of the UI and how files name them. Enumerations are read from their name
// ("MiddleCenter") or their number.
#include "engine/render/RenderDevice.h"
#include "engine/serialize/Fields.h"

namespace engine::ui {

enum class Axis { Horizontal = 0, Vertical = 1 };
enum class Edge { Left = 0, Right = 1, Top = 2, Bottom = 3 };
enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
// The values are not consecutive, so they do not serve as indexes into a two-entry table.
enum class ImageType { Simple = 0, Filled = 3 };
// Each value is row times 3 plus column. Text splits it with / 3 and % 3, so the order and the
// numbering from 0 must stay.
enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8
};
enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
enum class SliderDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };
// There is no value 1; a file holding 1 is rejected.
enum class MovementType { Unrestricted = 0, Clamped = 2 };
enum class FitMode { Unconstrained = 0, PreferredSize = 2 };
enum class GridCorner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
enum class GridStartAxis { Horizontal = 0, Vertical = 1 };
enum class GridConstraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

// Padding inside a layout group, in canvas units.
struct RectOffset {
    // Same order as the array form read from files.
    int left = 0, right = 0, top = 0, bottom = 0;
    constexpr bool operator==(const RectOffset&) const = default;
};

}  // namespace engine::ui

namespace engine {
// The enumeration codecs throw FieldError on an unlisted value and leave out unchanged.
template <>
struct FieldCodec<ui::ScaleMode> {
    static void Read(const Json& j, ui::ScaleMode& out, LoadContext& ctx);
};
template <>
struct FieldCodec<ui::ImageType> {
    static void Read(const Json& j, ui::ImageType& out, LoadContext& ctx);
};
template <>
struct FieldCodec<FillMethod> {
    static void Read(const Json& j, FillMethod& out, LoadContext& ctx);
};
template <>
struct FieldCodec<ui::TextAnchor> {
    static void Read(const Json& j, ui::TextAnchor& out, LoadContext& ctx);
};
template <>
struct FieldCodec<ui::HorizontalWrapMode> {
    static void Read(const Json& j, ui::HorizontalWrapMode& out, LoadContext& ctx);
};
template <>
struct FieldCodec<ui::SliderDirection> {
    static void Read(const Json& j, ui::SliderDirection& out, LoadContext& ctx);
};
template <>
struct FieldCodec<ui::MovementType> {
    static void Read(const Json& j, ui::MovementType& out, LoadContext& ctx);
};
template <>
struct FieldCodec<ui::FitMode> {
    static void Read(const Json& j, ui::FitMode& out, LoadContext& ctx);
};
template <>
struct FieldCodec<ui::GridCorner> {
    static void Read(const Json& j, ui::GridCorner& out, LoadContext& ctx);
};
template <>
struct FieldCodec<ui::GridStartAxis> {
    static void Read(const Json& j, ui::GridStartAxis& out, LoadContext& ctx);
};
template <>
struct FieldCodec<ui::GridConstraint> {
    static void Read(const Json& j, ui::GridConstraint& out, LoadContext& ctx);
};
// [left, right, top, bottom] or {"left": .., "right": .., "top": .., "bottom": ..}.
template <>
struct FieldCodec<ui::RectOffset> {
    // An array needs exactly four elements, while an object may omit sides, which then read as 0.
    static void Read(const Json& j, ui::RectOffset& out, LoadContext& ctx);
};
}  // namespace engine

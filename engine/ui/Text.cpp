/*
 * Turns a label's string and settings into a cached text layout, then measures, hit-tests or draws
 * it. Render, LinkAt and preferredSize get the layout from LayoutAt, which rebuilds it only when
 * its key differs from the last one. Render and LinkAt then ask LayoutTopLeft for the origin, so a
 * link is found where it is drawn. There is one cache slot, so a call with another width replaces
 * the layout that earlier references point to.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine::ui {
namespace {

// Anchors are numbered row by row, three to a row, so the remainder is the column: MiddleRight is
// 5, and 5 % 3 = 2 gives Right.
HAlign Horizontal(TextAnchor a) {
    switch (static_cast<int>(a) % 3) {
        case 1:
            return HAlign::Center;
        case 2:
            return HAlign::Right;
        default:
            return HAlign::Left;
    }
}

// 0 top, 0.5 middle, 1 bottom.
float VerticalFraction(TextAnchor a) {
    int row = static_cast<int>(a) / 3;
    return row == 0 ? 0.0f : row == 1 ? 0.5f : 1.0f;
}

}  // namespace

void Text::Describe(Fields<Text>& f) {
    DescribeGraphic(f);
    f.Add("text", &Text::text)
        .Add("fontSize", &Text::fontSize)
        .Add("alignment", &Text::alignment)
        .Add("richText", &Text::richText)
        .Add("horizontalOverflow", &Text::horizontalOverflow);
}

const TextLayout& Text::LayoutAt(float pixelsPerUnit, float widthPx) {
    float ppu = (std::isfinite(pixelsPerUnit) && pixelsPerUnit > 0) ? pixelsPerUnit : 1.0f;
    Key key;
    key.text = text;
    // 36 canvas units at 1.5 pixels per unit ask for 54 pixels before the clamp.
    key.fontPx = std::clamp(SafeRoundToInt(static_cast<double>(fontSize) * ppu), engine::Text::kMinFontPx,
                            engine::Text::kMaxFontPx);
    // Bad widths become 0, meaning no width. A NaN kept in the key would never compare equal and
    // would rebuild the layout on every call.
    key.widthPx = (std::isfinite(widthPx) && widthPx > 0) ? widthPx : 0.0f;
    key.alignment = alignment;
    key.rich = richText;
    key.wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
    if (!key_ || !(*key_ == key)) {
        layout_ = engine::Text::Layout(key.text, key.fontPx, key.widthPx, Horizontal(alignment), key.wrap,
                                       key.rich);
        // Moved only after Layout has read key.text.
        key_ = std::move(key);
    }
    return layout_;
}

// Call LayoutAt first: the horizontal placement depends on the key it stored.
Vec2 Text::LayoutTopLeft(const DrawContext& ctx, const TextLayout& layout) const {
    float left = ctx.centerPx.x - ctx.sizePx.x / 2;
    float top = ctx.centerPx.y - ctx.sizePx.y / 2;
    // Negative when the text is taller than the rectangle: 100 - 140 = -40 moves middle text up by
    // 20, so it spills evenly at both ends.
    float free = ctx.sizePx.y - layout.Size().y;
    // Without a width to align in, the widest line is aligned within the rectangle.
    float freeX = key_ && key_->widthPx > 0 ? 0.0f : ctx.sizePx.x - layout.Size().x;
    float colFraction = Horizontal(alignment) == HAlign::Left     ? 0.0f
                        : Horizontal(alignment) == HAlign::Center ? 0.5f
                                                                  : 1.0f;
    return {left + freeX * colFraction, top + free * VerticalFraction(alignment)};
}

std::optional<std::string> Text::LinkAt(Vec2 screenPoint) {
    if (!richText || rectTransform() == nullptr) return std::nullopt;
    DrawContext ctx = Placement();
    const TextLayout& layout = LayoutAt(ctx.pixelsPerUnit, ctx.sizePx.x);
    if (layout.Empty()) return std::nullopt;
    return layout.LinkAt(screenPoint - LayoutTopLeft(ctx, layout));
}

Vec2 Text::preferredSize() {
    DrawContext ctx = Placement();
    float ppu = ctx.pixelsPerUnit > 0 ? ctx.pixelsPerUnit : 1.0f;
    // Overflowing text is measured without a width; dividing by the same ppu brings the pixels
    // back to canvas units.
    const TextLayout& layout =
        LayoutAt(ppu, horizontalOverflow == HorizontalWrapMode::Wrap ? ctx.sizePx.x : 0.0f);
    return layout.Size() / ppu;
}

void Text::Render(const DrawContext& ctx) {
    Color c = DrawColor(ctx.alpha);
    // The negated test makes a NaN alpha draw nothing as well.
    if (!(c.a > 0) || text.empty()) return;
    const TextLayout& layout = LayoutAt(ctx.pixelsPerUnit, ctx.sizePx.x);
    if (layout.Empty()) return;
    RenderDevice::DrawText(layout, LayoutTopLeft(ctx, layout), c);
}

}  // namespace engine::ui

#pragma once
// A UI text label, laid out by the media layer's text engine. Rich text: <color=#RRGGBB>, <b>, <link="id">.
#include <optional>
#include <string>

#include "engine/render/Text.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

class Text final : public Graphic {
public:
    static void Describe(Fields<Text>& f);

    std::string text;
    int fontSize = 36;  // canvas units
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;

    void SetText(std::string value) { text = std::move(value); }

    // The id of the rich-text link under a screen point (pixels, top-left origin), if any.
    std::optional<std::string> LinkAt(Vec2 screenPoint);
    // Size of the laid-out text in canvas units (wrapped to the rectangle's width when wrapping).
    Vec2 preferredSize();

    // Engine: the layout as drawn at `pixelsPerUnit` (kept until something it depends on changes).
    const TextLayout& LayoutAt(float pixelsPerUnit, float widthPx);
    // Engine: where the layout's top-left sits on screen for a rectangle placed as in `ctx`.
    Vec2 LayoutTopLeft(const DrawContext& ctx, const TextLayout& layout) const;

    void Render(const DrawContext& ctx) override;

private:
    struct Key {
        std::string text;
        int fontPx = 0;
        float widthPx = 0;
        TextAnchor alignment = TextAnchor::UpperLeft;
        bool rich = true;
        bool wrap = true;
        bool operator==(const Key&) const = default;
    };
    std::optional<Key> key_;
    TextLayout layout_;
};

}  // namespace engine::ui

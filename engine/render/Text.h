#pragma once
// Text layout and line rendering with one font that covers Latin and CJK.
// Rich text understands <color=#RRGGBB>..</color> (also #RRGGBBAA and a few colour names), <b>..</b>,
// <link="id">..</link>; <i> and <size=..> are accepted and ignored; anything else stays literal text.
// Main thread only. With the font missing, an error is logged once and layouts are empty (nothing is drawn).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class HAlign { Left, Center, Right };

struct TextStyle {
    std::optional<Color> color;  // none: the colour of the draw call
    bool bold = false;
    std::string link;  // link id; empty outside links
    bool operator==(const TextStyle&) const = default;
};

// A piece of one line in one style.
struct TextRun {
    std::string text;
    TextStyle style;
    float x = 0;  // left edge, relative to the layout's top-left
    float width = 0;
};

struct TextLine {
    float y = 0;  // top edge, relative to the layout's top-left
    float width = 0;
    float height = 0;
    std::vector<TextRun> runs;
};

class TextLayout {
public:
    // Extent of the text: the widest line by the height of all lines.
    Vec2 Size() const { return size_; }
    // Where the ink box sits inside the layout box (alignment moves it right within maxWidth).
    Rect Bounds() const { return bounds_; }
    const std::vector<TextLine>& Lines() const { return lines_; }
    int FontPx() const { return fontPx_; }
    float LineHeight() const { return lineHeight_; }
    bool Empty() const { return lines_.empty(); }
    // The text without markup (lines joined by '\n').
    std::string PlainText() const;
    // The id of the link under `localPx` (relative to the layout's top-left), if any.
    std::optional<std::string> LinkAt(Vec2 localPx) const;

private:
    friend class Text;
    std::vector<TextLine> lines_;
    Vec2 size_;
    Rect bounds_;
    int fontPx_ = 0;
    float lineHeight_ = 0;
};

class Text {
public:
    static constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
    static constexpr int kMinFontPx = 1;
    static constexpr int kMaxFontPx = 400;

    // Lays `utf8` out at `fontPx` (clamped to kMinFontPx..kMaxFontPx). With `wrap` and `maxWidthPx` > 0 lines
    // break at spaces and between CJK characters (a word longer than the line breaks between characters);
    // '\n' always breaks. Alignment is within `maxWidthPx` when it is > 0, else within the widest line.
    // Invalid UTF-8 bytes become U+FFFD.
    static TextLayout Layout(const std::string& utf8, int fontPx, float maxWidthPx = 0,
                             HAlign align = HAlign::Left, bool wrap = true, bool richText = true);

    // Font file in use (the default unless changed); changing it drops every open font and cached line.
    static void SetFontPath(const std::string& path);
    static std::string FontPath();
    // The font could be opened (tries once per path).
    static bool FontAvailable();
    static bool HasGlyph(char32_t codepoint);

    // Rendered lines kept for reuse (least recently drawn are dropped past kCacheCapacity).
    static constexpr size_t kCacheCapacity = 512;
    static size_t CachedLineCount();

    // Closes fonts and empties the cache (engine shutdown and tests).
    static void Shutdown();

    // Render device only: draws a layout.
    static void Draw(const TextLayout& layout, Vec2 topLeft, Color color);
};

}  // namespace engine

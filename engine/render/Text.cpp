/*
 * Lays out UTF-8 text with simple markup into positioned runs and draws those runs from a cache of
 * line textures. Layout decodes the bytes, strips tags into per-character styles, fills lines
 * greedily by measured width and then aligns them; it needs the font but no renderer. Draw takes a
 * finished layout, looks up each run in the cache and renders the ones it lacks. Both reach the
 * font through FontFor, which reads the file on first use and keeps one open font per size and
 * weight. Changing the path or shutting down drops the fonts and the cached textures together.
 */
#include "engine/render/Text.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <fstream>
#include <list>
#include <map>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/Utf.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// 64 MiB, which also keeps the file size well inside the int that SDL_RWFromConstMem takes.
constexpr size_t kMaxFontFileBytes = 64u << 20;
constexpr size_t kMaxTagLength = 256;

struct TextState {
    std::string path = Text::kDefaultFontPath;
    bool tried = false;      // tried to read the font file for `path`
    bool available = false;  // and it opened
    bool ttfStarted = false;
    // The open fonts read from this buffer for as long as they live, so it must not be resized or
    // cleared while `fonts` holds any.
    std::vector<uint8_t> fontBytes;
    // Keyed by pixel size and bold; a bold font is a separate handle because the style is set on
    // the handle itself.
    std::map<std::pair<int, bool>, TTF_Font*> fonts;
    struct Entry {
        std::string key;
        TexturePtr texture;  // null: the line renders nothing (only spaces, or the renderer refused)
    };
    std::list<Entry> lru;  // front: most recently drawn
    // Points into `lru`. List iterators survive splicing and the removal of other entries, so only
    // an evicted entry's key has to be erased here.
    std::unordered_map<std::string, std::list<Entry>::iterator> index;
};

TextState& State() {
    static TextState* state = new TextState();  // never freed: fonts may outlive static destruction order
    return *state;
}

// Fonts are closed before their bytes are released. The cached lines go too, because their keys do
// not name the font file and would otherwise show the old font. ttfStarted is kept, since the
// library stays initialised.
void CloseFonts(TextState& s) {
    for (auto& [key, font] : s.fonts)
        TTF_CloseFont(font);
    s.fonts.clear();
    s.lru.clear();
    s.index.clear();
    s.fontBytes.clear();
    s.fontBytes.shrink_to_fit();
    s.tried = false;
    s.available = false;
}

bool LoadFontFile(TextState& s) {
    // One attempt per path: after a failure the callers get false at once, without reading the
    // disk or logging again on each frame.
    if (s.tried) return s.available;
    s.tried = true;
    std::ifstream in(s.path, std::ios::binary | std::ios::ate);
    // The stream was opened at its end, so the position is the file size; -1 stands for a file
    // that did not open.
    std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
    if (size <= 0 || static_cast<uint64_t>(size) > kMaxFontFileBytes) {
        Log::Error("Text: font missing or unreadable: " + s.path);
        return false;
    }
    s.fontBytes.resize(static_cast<size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(s.fontBytes.data()), size)) {
        Log::Error("Text: font unreadable: " + s.path);
        s.fontBytes.clear();
        return false;
    }
    if (!s.ttfStarted) {
        if (TTF_Init() != 0) {
            Log::Error(std::string("Text: font library failed: ") + TTF_GetError());
            s.fontBytes.clear();
            return false;
        }
        s.ttfStarted = true;
    }
    s.available = true;
    return true;
}

TTF_Font* FontFor(int px, bool bold) {
    auto& s = State();
    if (!LoadFontFile(s)) return nullptr;
    auto key = std::make_pair(px, bold);
    auto it = s.fonts.find(key);
    if (it != s.fonts.end()) return it->second;
    // This wraps the bytes without copying them. The 1 in the next call makes the font own the
    // wrapper and close it, also when opening fails.
    SDL_RWops* rw = SDL_RWFromConstMem(s.fontBytes.data(), static_cast<int>(s.fontBytes.size()));
    TTF_Font* font = rw != nullptr ? TTF_OpenFontIndexRW(rw, 1, px, 0) : nullptr;
    if (font == nullptr) {
        // A file that is there but is not a font: report once and treat the font as missing.
        Log::Error("Text: cannot open font " + s.path + ": " + TTF_GetError());
        // `tried` stays true, so LoadFontFile now returns false until CloseFonts resets both
        // flags.
        s.available = false;
        return nullptr;
    }
    if (bold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    s.fonts.emplace(key, font);
    return font;
}

// ---- UTF-8 ----

std::u32string DecodeUtf8(const std::string& in) {
    std::u32string out;
    out.reserve(in.size());
    size_t i = 0, n = in.size();
    // Checks the bound before reading, so a sequence cut off by the end of the string fails the
    // test.
    auto cont = [&](size_t k) { return k < n && (static_cast<unsigned char>(in[k]) & 0xC0) == 0x80; };
    while (i < n) {
        auto b = static_cast<unsigned char>(in[i]);
        char32_t cp = 0xFFFD;
        size_t len = 1;
        if (b < 0x80) {
            cp = b;
        } else if ((b & 0xE0) == 0xC0 && cont(i + 1)) {
            cp = ((b & 0x1Fu) << 6) | (static_cast<unsigned char>(in[i + 1]) & 0x3Fu);
            len = 2;
            // Overlong forms are refused: C0 80 would decode to 0, which has a one-byte form.
            if (cp < 0x80) cp = 0xFFFD;
        } else if ((b & 0xF0) == 0xE0 && cont(i + 1) && cont(i + 2)) {
            cp = ((b & 0x0Fu) << 12) | ((static_cast<unsigned char>(in[i + 1]) & 0x3Fu) << 6) |
                 (static_cast<unsigned char>(in[i + 2]) & 0x3Fu);
            len = 3;
            // Rejects overlong forms and the surrogate range, which is not valid in UTF-8.
            if (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
        } else if ((b & 0xF8) == 0xF0 && cont(i + 1) && cont(i + 2) && cont(i + 3)) {
            cp = ((b & 0x07u) << 18) | ((static_cast<unsigned char>(in[i + 1]) & 0x3Fu) << 12) |
                 ((static_cast<unsigned char>(in[i + 2]) & 0x3Fu) << 6) |
                 (static_cast<unsigned char>(in[i + 3]) & 0x3Fu);
            len = 4;
            if (cp < 0x10000 || cp > 0x10FFFF) cp = 0xFFFD;
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

bool IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}
// No line may start with these, nor end with the openers.
bool IsCloser(char32_t c) {
    static const char32_t k[] = U"，。、！？；：）」』》】〉”’,.!?;:)]}%";
    // The -1 leaves out the literal's terminating zero, so a zero character does not count as a
    // closer.
    return std::find(std::begin(k), std::end(k) - 1, c) != std::end(k) - 1;
}
bool IsOpener(char32_t c) {
    static const char32_t k[] = U"（「『《【〈“‘([{";
    return std::find(std::begin(k), std::end(k) - 1, c) != std::end(k) - 1;
}
bool IsSpace(char32_t c) {
    // 0x3000 is the ideographic space. It also lies in IsCjk's range, so CanBreakBefore has to
    // test for spaces first.
    return c == U' ' || c == U'\t' || c == 0x3000;
}

// ---- markup ----

struct StyledChar {
    char32_t ch;
    int style;
};

bool ParseHexColor(const std::string& v, Color& out) {
    std::string h = v;
    if (!h.empty() && h[0] == '#') h.erase(0, 1);
    if (h.size() != 6 && h.size() != 8) return false;
    // Each digit is checked here because the function reports bad input by returning false, which
    // leaves the tag visible as text.
    for (char c : h)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    out = Color::FromHex(h.c_str());
    return true;
}

bool ParseColorValue(std::string v, Color& out) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    if (!v.empty() && v[0] == '#') return ParseHexColor(v, out);
    static const std::map<std::string, const char*> names = {
        {"black", "000000"},  {"blue", "0000FF"},    {"brown", "A52A2A"},   {"cyan", "00FFFF"},
        {"aqua", "00FFFF"},   {"green", "008000"},   {"grey", "808080"},    {"gray", "808080"},
        {"lime", "00FF00"},   {"magenta", "FF00FF"}, {"fuchsia", "FF00FF"}, {"orange", "FFA500"},
        {"purple", "800080"}, {"red", "FF0000"},     {"white", "FFFFFF"},   {"yellow", "FFFF00"},
    };
    std::string lower;
    for (char c : v)
        lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    auto it = names.find(lower);
    if (it == names.end()) return false;
    out = Color::FromHex(it->second);
    return true;
}

std::string Unquote(std::string v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

// Splits text into visible characters and a table of distinct styles, with each character holding
// an index into that table. Tags nest through a bold counter and stacks of colours and links, so a
// closing tag restores the enclosing value, and a surplus closing tag does nothing.
void ParseMarkup(const std::u32string& text, bool rich, std::vector<StyledChar>& chars,
                 std::vector<TextStyle>& styles) {
    int bold = 0;
    std::vector<Color> colors;
    std::vector<std::string> links;
    auto currentStyle = [&]() {
        TextStyle st;
        if (!colors.empty()) st.color = colors.back();
        st.bold = bold > 0;
        if (!links.empty()) st.link = links.back();
        // Reuses an equal style, so text on both sides of a tag pair that changed nothing shares
        // one index and stays in one run.
        for (size_t i = 0; i < styles.size(); ++i)
            if (styles[i] == st) return static_cast<int>(i);
        styles.push_back(st);
        return static_cast<int>(styles.size() - 1);
    };
    int style = currentStyle();
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // Dropping carriage returns makes CR LF count as a single line break.
        if (c == U'\r') continue;
        if (rich && c == U'<') {
            size_t close = text.find(U'>', i + 1);
            // Without a near enough '>' the '<' is ordinary text, as in "a < b". The limit also
            // keeps a stray '<' from swallowing a long stretch of text.
            if (close != std::u32string::npos && close - i <= kMaxTagLength) {
                std::string tag;
                bool ascii = true;
                for (size_t k = i + 1; k < close; ++k) {
                    if (text[k] >= 0x80) ascii = false;
                    AppendUtf8(tag, text[k]);
                }
                std::string name = tag, value;
                size_t eq = tag.find('=');
                if (eq != std::string::npos) {
                    name = tag.substr(0, eq);
                    value = tag.substr(eq + 1);
                }
                bool known = true;
                Color color;
                if (name == "b" && eq == std::string::npos) {
                    ++bold;
                } else if (name == "/b") {
                    bold = std::max(0, bold - 1);
                } else if (name == "i" || name == "/i" || name == "size" || name == "/size") {
                    // accepted, no effect
                } else if (name == "color" && ascii && ParseColorValue(value, color)) {
                    colors.push_back(color);
                } else if (name == "/color") {
                    if (!colors.empty()) colors.pop_back();
                } else if (name == "link" && eq != std::string::npos) {
                    links.push_back(Unquote(value));
                } else if (name == "/link") {
                    if (!links.empty()) links.pop_back();
                } else {
                    known = false;
                }
                if (known) {
                    style = currentStyle();
                    // Jumps to the '>', and the loop's ++i steps past it. An unknown tag does not
                    // get here: its '<' is emitted and the rest follows as plain characters.
                    i = close;
                    continue;
                }
            }
        }
        chars.push_back({c == U'\t' ? U' ' : c, style});
    }
}

// ---- measuring ----

float MeasureUtf8(const std::string& s, int px, bool bold) {
    if (s.empty()) return 0;
    TTF_Font* f = FontFor(px, bold);
    int w = 0, h = 0;
    if (f == nullptr || TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) return 0;
    return static_cast<float>(w);
}

// Width of chars[a, b), run by run.
float MeasureRange(const std::vector<StyledChar>& chars, const std::vector<TextStyle>& styles, size_t a,
                   size_t b, int px) {
    float w = 0;
    size_t i = a;
    // Split at style changes just as Layout splits its runs, so the width used for wrapping
    // matches the width of the finished line.
    while (i < b) {
        size_t j = i;
        std::string run;
        while (j < b && chars[j].style == chars[i].style)
            AppendUtf8(run, chars[j++].ch);
        w += MeasureUtf8(run, px, styles[static_cast<size_t>(chars[i].style)].bold);
        i = j;
    }
    return w;
}

// Break opportunity before chars[i] (i > start of paragraph).
bool CanBreakBefore(const std::vector<StyledChar>& chars, size_t i) {
    char32_t prev = chars[i - 1].ch, cur = chars[i].ch;
    if (IsSpace(cur)) return false;  // spaces hang at the end of the line
    if (IsCloser(cur) || IsOpener(prev)) return false;
    if (IsSpace(prev)) return true;
    return IsCjk(prev) || IsCjk(cur);
}

struct LineRange {
    size_t a, b;
};

}  // namespace

std::string TextLayout::PlainText() const {
    std::string out;
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (i > 0) out.push_back('\n');
        for (auto& r : lines_[i].runs)
            out += r.text;
    }
    return out;
}

std::optional<std::string> TextLayout::LinkAt(Vec2 p) const {
    for (auto& line : lines_) {
        // Both edges count as inside, so a point exactly between two lines is tested against the
        // upper one first. The point is in the layout's own coordinates, before Draw's topLeft is
        // added.
        if (p.y < line.y || p.y > line.y + line.height) continue;
        for (auto& run : line.runs) {
            if (!run.style.link.empty() && p.x >= run.x && p.x <= run.x + run.width) return run.style.link;
        }
    }
    return std::nullopt;
}

TextLayout Text::Layout(const std::string& utf8, int fontPx, float maxWidthPx, HAlign align, bool wrap,
                        bool richText) {
    TextLayout layout;
    int px = std::clamp(fontPx, kMinFontPx, kMaxFontPx);
    layout.fontPx_ = px;
    TTF_Font* regular = FontFor(px, false);
    if (regular == nullptr) return layout;
    float lineHeight = static_cast<float>(TTF_FontLineSkip(regular));
    layout.lineHeight_ = lineHeight;
    // Zero stands for no limit from here on: it turns wrapping off, and alignment falls back to
    // the widest line.
    if (!std::isfinite(maxWidthPx) || maxWidthPx < 0) maxWidthPx = 0;
    bool wrapping = wrap && maxWidthPx > 0;

    std::vector<StyledChar> chars;
    std::vector<TextStyle> styles;
    ParseMarkup(DecodeUtf8(utf8), richText, chars, styles);
    if (chars.empty()) return layout;

    // Greedy filling, paragraph by paragraph.
    std::vector<LineRange> lines;
    size_t p = 0;
    // The <= lets a trailing newline produce its empty last line: for "a\n" the second pass starts
    // at p = 2, equal to the size, and adds the range {2, 2}.
    while (p <= chars.size()) {
        size_t end = p;
        while (end < chars.size() && chars[end].ch != U'\n')
            ++end;
        if (!wrapping || end == p) {
            lines.push_back({p, end});
        } else {
            size_t lineStart = p;
            size_t seg = p;
            while (seg < end) {
                // A segment is the shortest stretch up to the next allowed break, usually a word
                // with its trailing spaces.
                size_t segEnd = seg + 1;
                while (segEnd < end && !CanBreakBefore(chars, segEnd))
                    ++segEnd;
                size_t contentEnd = segEnd;
                while (contentEnd > seg && IsSpace(chars[contentEnd - 1].ch))
                    --contentEnd;
                // Measured from the line's start but without the segment's trailing spaces, so a
                // word that just fits is not pushed down by the space after it.
                float lineSoFar = MeasureRange(chars, styles, lineStart, contentEnd, px);
                // The segment overflows a line that already holds something: close that line
                // before it and measure the segment again on its own.
                if (lineSoFar > maxWidthPx && seg > lineStart) {
                    lines.push_back({lineStart, seg});
                    lineStart = seg;
                    lineSoFar = MeasureRange(chars, styles, lineStart, contentEnd, px);
                }
                if (lineSoFar > maxWidthPx && seg == lineStart) {
                    // One word wider than the line: break between its characters, at least one per line.
                    size_t k = seg + 1;
                    while (k < contentEnd) {
                        // With characters 10 pixels wide and a limit of 25, a five-letter word
                        // splits as 2, 2 and 1. The last piece stays open as the current line, so
                        // the next segment may join it.
                        if (MeasureRange(chars, styles, lineStart, k + 1, px) > maxWidthPx) {
                            lines.push_back({lineStart, k});
                            lineStart = k;
                        }
                        ++k;
                    }
                }
                seg = segEnd;
            }
            // Whatever is still open ends the paragraph; the range may include trailing spaces,
            // which are trimmed when runs are built.
            lines.push_back({lineStart, end});
        }
        if (end >= chars.size()) break;
        p = end + 1;
    }

    float widest = 0;
    for (auto& range : lines) {
        TextLine line;
        line.y = static_cast<float>(layout.lines_.size()) * lineHeight;
        line.height = lineHeight;
        size_t b = range.b;
        while (b > range.a && IsSpace(chars[b - 1].ch))
            --b;  // trailing spaces take no room
        size_t i = range.a;
        float x = 0;
        while (i < b) {
            size_t j = i;
            TextRun run;
            run.style = styles[static_cast<size_t>(chars[i].style)];
            while (j < b && chars[j].style == chars[i].style)
                AppendUtf8(run.text, chars[j++].ch);
            run.x = x;
            run.width = MeasureUtf8(run.text, px, run.style.bold);
            x += run.width;
            line.runs.push_back(std::move(run));
            i = j;
        }
        line.width = x;
        widest = std::max(widest, x);
        layout.lines_.push_back(std::move(line));
    }

    // Lines align within the given width, or against the widest line when there is none.
    float box = maxWidthPx > 0 ? maxWidthPx : widest;
    float minX = 0, maxX = 0;
    bool first = true;
    for (auto& line : layout.lines_) {
        float offset = 0;
        // A line wider than the box gets a negative offset: 140 pixels centred in 100 starts at
        // -20, which is why minX is tracked rather than taken as 0.
        if (align == HAlign::Center) offset = std::round((box - line.width) / 2);
        if (align == HAlign::Right) offset = box - line.width;
        for (auto& run : line.runs)
            run.x += offset;
        if (first || offset < minX) minX = offset;
        if (first || offset + line.width > maxX) maxX = offset + line.width;
        first = false;
    }
    float height = static_cast<float>(layout.lines_.size()) * lineHeight;
    // size_ ignores alignment, while bounds_ covers where the lines really sit: one 40 pixel line
    // right-aligned in 100 has width 40 in both, but its bounds start at x = 60.
    layout.size_ = {widest, height};
    layout.bounds_ = {minX, 0, maxX - minX, height};
    return layout;
}

void Text::SetFontPath(const std::string& path) {
    auto& s = State();
    CloseFonts(s);
    // Set after CloseFonts has cleared `tried`, so the next use reads the new file.
    s.path = path;
}

std::string Text::FontPath() {
    return State().path;
}

bool Text::FontAvailable() {
    return FontFor(16, false) != nullptr;
}

bool Text::HasGlyph(char32_t codepoint) {
    TTF_Font* f = FontFor(16, false);
    return f != nullptr && TTF_GlyphIsProvided32(f, static_cast<Uint32>(codepoint)) != 0;
}

size_t Text::CachedLineCount() {
    return State().lru.size();
}

void Text::Shutdown() {
    auto& s = State();
    // Fonts have to be closed before TTF_Quit. Clearing ttfStarted lets a later use start the
    // library again.
    CloseFonts(s);
    if (s.ttfStarted) {
        TTF_Quit();
        s.ttfStarted = false;
    }
}

void Text::Draw(const TextLayout& layout, Vec2 topLeft, Color color) {
    auto& s = State();
    if (RenderDevice::Renderer() == nullptr || layout.Empty()) return;
    int px = layout.FontPx();
    // Whole-pixel positions keep the glyph textures aligned with the screen's pixels instead of
    // blurring between them.
    float left = std::round(topLeft.x), top = std::round(topLeft.y);
    for (auto& line : layout.Lines()) {
        for (auto& run : line.runs) {
            // Colour is left out of the key: glyphs are rendered white and tinted when drawn, so
            // one texture serves every colour of the same text, size and weight.
            std::string key = std::to_string(px) + (run.style.bold ? "b|" : "r|") + run.text;
            TexturePtr texture;
            auto it = s.index.find(key);
            if (it != s.index.end()) {
                // Moves the entry to the front without invalidating the iterator stored in
                // `index`.
                s.lru.splice(s.lru.begin(), s.lru, it->second);
                texture = it->second->texture;
            } else {
                TTF_Font* font = FontFor(px, run.style.bold);
                if (font == nullptr) return;
                SDL_Surface* raw =
                    TTF_RenderUTF8_Blended(font, run.text.c_str(), SDL_Color{255, 255, 255, 255});
                if (raw != nullptr) texture = Texture::FromSurface(SdlPtr<SDL_Surface>(raw), "text");
                // A null texture is stored as well, so a run that cannot be rendered is not
                // attempted again on each frame while its entry lasts.
                s.lru.push_front({key, texture});
                s.index[key] = s.lru.begin();
                while (s.lru.size() > kCacheCapacity) {
                    // The index entry goes first, while the key can still be read from the list's
                    // last element.
                    s.index.erase(s.lru.back().key);
                    s.lru.pop_back();
                }
            }
            if (!texture) continue;
            Color c = color;
            // A colour from markup replaces the caller's, but its alpha is multiplied by the
            // caller's so that fading the whole text still works: 0.5 in the tag and 0.5 from the
            // caller give 0.25.
            if (run.style.color)
                c = Color(run.style.color->r, run.style.color->g, run.style.color->b,
                          run.style.color->a * color.a);
            Vec2 size = texture->Size();
            // DrawTexture takes a centre, so half the texture's size is added to the run's
            // top-left corner.
            Vec2 center{left + std::round(run.x) + size.x / 2, top + line.y + size.y / 2};
            RenderDevice::DrawTexture(*texture, std::nullopt, center, size, 0, c);
        }
    }
}

}  // namespace engine

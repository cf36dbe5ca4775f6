/*
 * Checks text layout, markup, link hit testing, font failures and the cache of rendered lines
 * through the static Text and RenderDevice functions. Wrapping tests measure sample strings first
 * and derive their limits from those widths, so the expected line breaks do not depend on the
 * exact metrics of the font. Font path, line cache and device are shared by the whole process, so
 * the fixture resets them after each test. Tests that draw choose the dummy SDL drivers, then
 * initialise an offscreen device, then draw between BeginFrame and EndFrame.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Text.h"
#include "support/MediaFixtures.h"

using namespace engine;

namespace {

class TextTest : public ::testing::Test {
protected:
    // Also runs when an ASSERT leaves the test body early, so a test that set a bad font path
    // cannot pass it on to the next one. RenderDevice::Shutdown is reached here even by tests that
    // never called Init.
    void TearDown() override {
        Text::SetFontPath(Text::kDefaultFontPath);
        Text::Shutdown();
        RenderDevice::Shutdown();
    }
    // Joins the runs of each line, so wrapping can be compared without regard to how markup split
    // the line. A blank line gives an empty string, which keeps the result's indices equal to
    // those of Lines().
    static std::vector<std::string> LineTexts(const TextLayout& l) {
        std::vector<std::string> out;
        for (auto& line : l.Lines()) {
            std::string s;
            for (auto& r : line.runs)
                s += r.text;
            out.push_back(s);
        }
        return out;
    }
};

TEST_F(TextTest, TheFontHasLatinAndChineseGlyphs) {
    // The glyph checks mean nothing without a loaded font, so this one stops the test.
    ASSERT_TRUE(Text::FontAvailable());
    EXPECT_TRUE(Text::HasGlyph(U'A'));
    EXPECT_TRUE(Text::HasGlyph(U'你'));
    EXPECT_TRUE(Text::HasGlyph(U'游'));
}

TEST_F(TextTest, OneLineIsMeasuredAndGrowsWithSizeAndLength) {
    TextLayout a = Text::Layout("Level 12", 30);
    ASSERT_EQ(a.Lines().size(), 1u);
    EXPECT_GT(a.Size().x, 60);
    EXPECT_FLOAT_EQ(a.Size().y, a.LineHeight());
    EXPECT_GE(a.LineHeight(), 30);
    EXPECT_GT(Text::Layout("Level 123", 30).Size().x, a.Size().x);
    // Doubling the size should about double the width; 1.8 leaves slack because glyph widths need
    // not scale exactly linearly.
    EXPECT_GT(Text::Layout("Level 12", 60).Size().x, a.Size().x * 1.8f);
    EXPECT_EQ(a.PlainText(), "Level 12");
    EXPECT_TRUE(Text::Layout("", 30).Empty());
    // Empty text has no height either, unlike a blank line inside a longer text, which takes a
    // full line height.
    EXPECT_EQ(Text::Layout("", 30).Size(), Vec2{});
}

TEST_F(TextTest, WrapsAtSpacesBetweenChineseCharactersAndInsideOverlongWords) {
    float twoWords = Text::Layout("aaaa aaaa", 20).Size().x;
    // The limit holds two words plus 2 pixels of slack, so five words break as 2 + 2 + 1. The
    // space at a break appears on neither line.
    TextLayout words = Text::Layout("aaaa aaaa aaaa aaaa aaaa", 20, twoWords + 2);
    EXPECT_EQ(LineTexts(words), (std::vector<std::string>{"aaaa aaaa", "aaaa aaaa", "aaaa"}));

    float han = Text::Layout("你", 20).Size().x;
    // Three and a half characters of room: three fit, the fourth moves down, so eight characters
    // split as 3 + 3 + 2 without a space anywhere.
    TextLayout chinese = Text::Layout("你好世界你好世界", 20, 3.5f * han);
    EXPECT_EQ(LineTexts(chinese), (std::vector<std::string>{"你好世", "界你好", "世界"}));

    // No line starts with a closing mark: it stays with the character before it.
    TextLayout marks = Text::Layout("你好世，界", 20, 3.5f * han);
    // Breaking purely by width would give three characters and then a line starting with the
    // comma. Instead the character before the comma moves down with it, leaving two on the first
    // line.
    EXPECT_EQ(LineTexts(marks), (std::vector<std::string>{"你好", "世，界"}));

    float fiveM = 5 * Text::Layout("m", 20).Size().x;
    // With no space to break at, the word has to split between letters. Where it splits depends on
    // the font, so the checks are that no letter is lost and that no line exceeds the limit.
    TextLayout longWord = Text::Layout("abcdefghijklmnopqrstuvwxyz", 20, fiveM);
    ASSERT_GT(longWord.Lines().size(), 2u);
    std::string joined;
    for (auto& l : LineTexts(longWord))
        joined += l;
    EXPECT_EQ(joined, "abcdefghijklmnopqrstuvwxyz");
    for (auto& line : longWord.Lines())
        EXPECT_LE(line.width, fiveM);
    for (auto& line : words.Lines())
        EXPECT_LE(line.width, twoWords + 2);
    // Without wrap, only newlines break; empty lines count.
    TextLayout noWrap = Text::Layout("aaaa bbbb\n\ncc", 20, 10, HAlign::Left, false);
    // A limit of 10 is far too narrow for the first line, so its staying whole shows that the
    // width is ignored when wrapping is off.
    EXPECT_EQ(LineTexts(noWrap), (std::vector<std::string>{"aaaa bbbb", "", "cc"}));
    EXPECT_FLOAT_EQ(noWrap.Size().y, 3 * noWrap.LineHeight());
    // The third line sits two line heights down because the blank line above it takes a full one.
    EXPECT_FLOAT_EQ(noWrap.Lines()[2].y, 2 * noWrap.LineHeight());
}

TEST_F(TextTest, AlignmentPlacesLinesInsideTheWidth) {
    struct Case {
        HAlign align;
        float expectedLeft;  // as a fraction of the free room
    } cases[] = {{HAlign::Left, 0}, {HAlign::Center, 0.5f}, {HAlign::Right, 1}};
    for (auto c : cases) {
        TextLayout l = Text::Layout("Shop", 24, 300, c.align);
        ASSERT_EQ(l.Lines().size(), 1u);
        float room = 300 - l.Lines()[0].width;
        EXPECT_NEAR(l.Lines()[0].runs[0].x, room * c.expectedLeft, 1.0f);
        EXPECT_NEAR(l.Bounds().x, room * c.expectedLeft, 1.0f);
        // Size reports the width of the text itself, not the width it was allowed.
        EXPECT_FLOAT_EQ(l.Size().x, l.Lines()[0].width);
    }
}

TEST_F(TextTest, MarkupMakesStyledRunsAndUnknownTagsStayText) {
    TextLayout l =
        Text::Layout("a<color=#00FF00>b<b>c</b></color><color=red>d</color><i>e</i><size=40>f</size><x>", 20);
    ASSERT_EQ(l.Lines().size(), 1u);
    const auto& runs = l.Lines()[0].runs;
    // Nested tags add up: "c" is bold and keeps the surrounding green. The i and size tags are
    // removed without changing the style, and the unknown x tag stays as text, so "e", "f" and
    // "<x>" merge into one plain run after the red "d".
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_EQ(runs[0].text, "a");
    EXPECT_FALSE(runs[0].style.color.has_value());
    EXPECT_EQ(runs[1].text, "b");
    EXPECT_EQ(runs[1].style.color, (Color{0, 1, 0, 1}));
    EXPECT_EQ(runs[2].text, "c");
    EXPECT_TRUE(runs[2].style.bold);
    EXPECT_EQ(runs[2].style.color, (Color{0, 1, 0, 1}));
    EXPECT_EQ(runs[3].text, "d");
    EXPECT_EQ(runs[3].style.color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(runs[4].text, "ef<x>");
    EXPECT_EQ(l.PlainText(), "abcdef<x>");
    // Runs sit side by side.
    for (size_t i = 1; i < runs.size(); ++i)
        EXPECT_NEAR(runs[i].x, runs[i - 1].x + runs[i - 1].width, 0.01f);
    // Rich text off: tags are text.
    EXPECT_EQ(Text::Layout("<b>x</b>", 20, 0, HAlign::Left, true, false).PlainText(), "<b>x</b>");
    // Broken tags stay text too.
    EXPECT_EQ(Text::Layout("<color=#GG0000>x</color> 1 < 2", 20).PlainText(), "<color=#GG0000>x 1 < 2");
}

TEST_F(TextTest, LinkHitTestFindsTheLinkUnderAPoint) {
    TextLayout l = Text::Layout(R"(Read our <link="https://example.test/privacy">Privacy Policy</link> and )"
                                R"(<link=terms>Terms</link>.)",
                                24);
    ASSERT_EQ(l.Lines().size(), 1u);
    // These point into the runs owned by l, so l must stay alive and unchanged while they are
    // used.
    const TextRun* privacy = nullptr;
    const TextRun* terms = nullptr;
    for (auto& r : l.Lines()[0].runs) {
        if (r.text == "Privacy Policy") privacy = &r;
        if (r.text == "Terms") terms = &r;
    }
    ASSERT_NE(privacy, nullptr);
    ASSERT_NE(terms, nullptr);
    float mid = l.LineHeight() / 2;
    EXPECT_EQ(l.LinkAt({privacy->x + privacy->width / 2, mid}), "https://example.test/privacy");
    // One pixel inside the left edge still belongs to the link.
    EXPECT_EQ(l.LinkAt({privacy->x + 1, mid}), "https://example.test/privacy");
    EXPECT_EQ(l.LinkAt({terms->x + terms->width / 2, mid}), "terms");
    EXPECT_EQ(l.LinkAt({5, mid}), std::nullopt);                              // "Read"
    EXPECT_EQ(l.LinkAt({terms->x - 5, mid}), std::nullopt);                   // " and "
    EXPECT_EQ(l.LinkAt({privacy->x + 5, l.LineHeight() * 2}), std::nullopt);  // below the text
    EXPECT_EQ(l.LinkAt({privacy->x + 5, -3}), std::nullopt);                  // above it

    // A link that wraps onto a second line is found on both.
    TextLayout wrapped =
        Text::Layout(R"(<link="id">one two three four</link>)", 24, Text::Layout("one two", 24).Size().x + 4);
    ASSERT_GE(wrapped.Lines().size(), 2u);
    // One and a half line heights down is the middle of the second line. The limit fits only "one
    // two", so the rest of the link is there.
    EXPECT_EQ(wrapped.LinkAt({10, wrapped.LineHeight() * 1.5f}), "id");
}

TEST_F(TextTest, InvalidUtf8BecomesReplacementCharacters) {
    std::string bad = "ok\xff\xfe!\xe4\xbd";
    TextLayout l = Text::Layout(bad, 20);
    ASSERT_EQ(l.Lines().size(), 1u);
    // The bytes ff and fe never occur in UTF-8 and become one U+FFFD each. The sequence e4 bd
    // lacks its third byte, and its two bytes are replaced separately, which makes four
    // replacements in all.
    EXPECT_EQ(l.PlainText(), "ok\xEF\xBF\xBD\xEF\xBF\xBD!\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST_F(TextTest, FontSizeIsClamped) {
    EXPECT_EQ(Text::Layout("x", 0).FontPx(), Text::kMinFontPx);
    EXPECT_EQ(Text::Layout("x", 100000).FontPx(), Text::kMaxFontPx);
}

TEST_F(TextTest, MissingFontLogsOnceAndDrawsNothing) {
    testsupport::UseDummySdlDrivers();
    Text::SetFontPath("/nonexistent/font.ttf");
    LogCapture log;
    EXPECT_TRUE(Text::Layout("Level 1", 30).Empty());
    EXPECT_TRUE(Text::Layout("第二", 30).Empty());
    EXPECT_FALSE(Text::FontAvailable());
    // Two layouts and the availability query all met the missing font, yet the error was logged
    // once.
    EXPECT_EQ(log.Count(LogLevel::Error, "Text: font missing or unreadable: /nonexistent/font.ttf"), 1);

    ASSERT_TRUE(RenderDevice::Init(RenderMode::Offscreen, 64, 64, "t"));
    RenderDevice::BeginFrame(Color::Black());
    // The layout is empty, so this draw must leave the frame black. White text would raise the red
    // channel tested below.
    RenderDevice::DrawText(Text::Layout("Level 1", 30), {0, 0}, Color::White());
    RenderDevice::EndFrame();
    testsupport::TempDir dir;
    ASSERT_TRUE(RenderDevice::SavePng(dir.File("f.png")));
    auto shot = Texture::LoadFile(dir.File("f.png"));
    ASSERT_NE(shot, nullptr);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            ASSERT_EQ(shot->PixelAt(x, y).r, 0.0f);

    // A file that is not a font is handled the same way.
    std::string notFont = dir.File("not-a-font.ttf");
    testsupport::WriteFileText(notFont, "this is not a font file");
    // A new path makes the next use try again; the failure is then reported once for both sizes.
    Text::SetFontPath(notFont);
    EXPECT_TRUE(Text::Layout("x", 20).Empty());
    EXPECT_TRUE(Text::Layout("y", 22).Empty());
    EXPECT_EQ(log.Count(LogLevel::Error, "Text: cannot open font"), 1);
}

TEST_F(TextTest, RenderedLinesAreCachedAndTheCacheIsBounded) {
    testsupport::UseDummySdlDrivers();
    ASSERT_TRUE(RenderDevice::Init(RenderMode::Offscreen, 200, 100, "t"));
    TextLayout l = Text::Layout("cached line\nsecond", 20);
    RenderDevice::BeginFrame(Color::Black());
    RenderDevice::DrawText(l, {0, 0}, Color::White());
    // The cache counts lines, not layouts, so one two-line text adds two entries.
    EXPECT_EQ(Text::CachedLineCount(), 2u);
    RenderDevice::DrawText(l, {0, 40}, Color::White());
    // Drawing at another position reuses the same entries.
    EXPECT_EQ(Text::CachedLineCount(), 2u);
    for (int i = 0; i < 600; ++i)
        RenderDevice::DrawText(Text::Layout(std::to_string(i), 12), {0, 0}, Color::White());
    // Together with the two lines above, 602 different lines have been drawn. Equality therefore
    // holds only while kCacheCapacity is at most 602.
    EXPECT_EQ(Text::CachedLineCount(), Text::kCacheCapacity);
    RenderDevice::EndFrame();
}

}  // namespace

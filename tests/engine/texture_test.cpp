/*
 * Checks that PNG, JPEG, SVG and raw pixel input give textures of the right size and content, and
 * that bad input gives a null texture and an error in the log. The raster samples are made on the
 * spot: Gradient builds a picture with known pixels, and PngBytes saves it and reads the encoded
 * bytes back, to be decoded whole or after damage. For SVG, the size a texture reports is kept
 * apart from the pixel size of its raster. Failure tests capture the log around each load, because
 * a null result alone does not show that the problem was reported.
 */
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Texture.h"
#include "support/MediaFixtures.h"

using namespace engine;

namespace {

// A w x h picture whose pixel (x, y) is (x * 10, y * 10, 200, 255).
TexturePtr Gradient(int w, int h) {
    // Four bytes per pixel, row by row. The products must fit in a byte: the largest side used
    // here is 24, giving 23 * 10 = 230, while 26 or more columns would wrap around.
    std::vector<uint8_t> px;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px.insert(px.end(), {uint8_t(x * 10), uint8_t(y * 10), 200, 255});
    return Texture::FromRgba(w, h, px, "gradient");
}

// Goes through a file in dir and overwrites it on each call. The save is checked with EXPECT
// because ASSERT cannot be used in a function that returns a value.
std::vector<uint8_t> PngBytes(const Texture& t, const testsupport::TempDir& dir) {
    std::string path = dir.File("made.png");
    EXPECT_TRUE(t.SavePng(path));
    return testsupport::ReadFileBytes(path);
}

TEST(Texture, DecodesAPngWithItsSizeAndPixels) {
    testsupport::TempDir dir;
    auto source = Gradient(7, 5);
    ASSERT_NE(source, nullptr);
    std::vector<uint8_t> bytes = PngBytes(*source, dir);
    int w = 0, h = 0;
    ASSERT_TRUE(Texture::ProbeSize(bytes, w, h));
    EXPECT_EQ(w, 7);
    EXPECT_EQ(h, 5);
    auto t = Texture::Decode(bytes, "icon");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Width(), 7);
    EXPECT_EQ(t->Height(), 5);
    EXPECT_EQ(t->PixelWidth(), 7);
    EXPECT_FALSE(t->IsVector());
    EXPECT_EQ(t->Name(), "icon");
    // The last pixel of the 7 x 5 picture, so red is 6 * 10 = 60 and green is 4 * 10 = 40.
    Color c = t->PixelAt(6, 4);
    EXPECT_NEAR(c.r, 60 / 255.0f, 1e-3);
    EXPECT_NEAR(c.g, 40 / 255.0f, 1e-3);
    EXPECT_NEAR(c.b, 200 / 255.0f, 1e-3);
    // Column 7 is one past the end; reading outside the picture gives the clear colour instead of
    // failing.
    EXPECT_EQ(t->PixelAt(7, 0), Color::Clear());
    EXPECT_EQ(t->PixelAt(-1, 0), Color::Clear());
    // The string_view form, as a downloaded body arrives.
    std::string body(bytes.begin(), bytes.end());
    auto fromText = Texture::Decode(std::string_view(body), "body");
    ASSERT_NE(fromText, nullptr);
    EXPECT_EQ(fromText->Height(), 5);
}

TEST(Texture, DecodesAJpegWithItsSize) {
    testsupport::TempDir dir;
    auto source = Gradient(24, 16);
    std::string path = dir.File("made.jpg");
    // IMG_SaveJPG takes a non-const surface, hence the cast, and returns 0 on success.
    ASSERT_EQ(IMG_SaveJPG(const_cast<SDL_Surface*>(source->Surface()), path.c_str(), 90), 0)
        << IMG_GetError();
    std::vector<uint8_t> bytes = testsupport::ReadFileBytes(path);
    int w = 0, h = 0;
    ASSERT_TRUE(Texture::ProbeSize(bytes, w, h));
    EXPECT_EQ(w, 24);
    EXPECT_EQ(h, 16);
    auto t = Texture::Decode(bytes);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Width(), 24);
    EXPECT_EQ(t->Height(), 16);
    // JPEG is lossy, so the test compares the blue channel, which is constant across the picture,
    // and allows a wide tolerance.
    EXPECT_NEAR(t->PixelAt(12, 8).b, 200 / 255.0f, 0.1);
    auto fromFile = Texture::LoadFile(path);
    ASSERT_NE(fromFile, nullptr);
    EXPECT_EQ(fromFile->Width(), 24);
}

TEST(Texture, CorruptOrHostileBytesFailWithALogLineAndNoCrash) {
    testsupport::TempDir dir;
    std::vector<uint8_t> png = PngBytes(*Gradient(16, 16), dir);
    // Returns a changed copy, leaving png intact for the other cases.
    auto withByte = [&](size_t at, uint8_t v) {
        auto b = png;
        b.at(at) = v;
        return b;
    };
    std::vector<uint8_t> corruptData = png;
    // Starting at 40 keeps the signature and the IHDR chunk (bytes 0 to 32) readable, and the
    // bound spares the last 12 bytes, the IEND chunk. The size can still be read, but the picture
    // data cannot.
    for (size_t i = 40; i + 12 < corruptData.size(); ++i)
        corruptData[i] ^= 0x5A;
    std::vector<uint8_t> hugeHeader = png;
    // IHDR stores the width big-endian in bytes 16 to 19 and the height in 20 to 23, so 00 01 86
    // A0 is 100000. Likewise, clearing byte 23 of a 16-pixel-high picture below makes its height
    // 0.
    hugeHeader[16] = 0x00, hugeHeader[17] = 0x01, hugeHeader[18] = 0x86,
    hugeHeader[19] = 0xA0;  // 100000 wide
    // Stops inside the first segment after the start marker, before a frame header could give a
    // size.
    std::vector<uint8_t> jpegStart = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0};
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"text", {'<', 'h', 't', 'm', 'l', '>'}},
        {"png signature only", std::vector<uint8_t>(png.begin(), png.begin() + 8)},
        {"png header only", std::vector<uint8_t>(png.begin(), png.begin() + 33)},
        {"png cut in half",
         std::vector<uint8_t>(png.begin(), png.begin() + static_cast<long>(png.size() / 2))},
        {"png data scrambled", corruptData},
        {"png with a 100000 px width", hugeHeader},
        {"png with zero height", withByte(23, 0)},
        {"jpeg without frame", jpegStart},
    };
    for (const auto& c : cases) {
        LogCapture log;
        EXPECT_EQ(Texture::Decode(c.bytes, c.name), nullptr) << c.name;
        // The case name is passed as the texture name, so this also checks that the error says
        // which picture failed.
        EXPECT_GE(log.Count(LogLevel::Error, c.name), 1) << c.name;
    }
}

TEST(Texture, MissingFileFailsWithALogLine) {
    LogCapture log;
    EXPECT_EQ(Texture::LoadFile("/nonexistent/picture.png"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "Texture: cannot load /nonexistent/picture.png"), 1);
}

TEST(Texture, SvgKeepsItsNativeSizeAtAnyRasterWidth) {
    testsupport::TempDir dir;
    std::string path = dir.File("flag.svg");
    testsupport::WriteFileText(path, R"(<?xml version="1.0"?>
<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20" viewBox="0 0 40 20">
  <rect width="40" height="20" fill="#ff0000"/>
</svg>)");
    auto natural = Texture::LoadFile(path);
    ASSERT_NE(natural, nullptr);
    EXPECT_TRUE(natural->IsVector());
    EXPECT_EQ(natural->Width(), 40);
    EXPECT_EQ(natural->Height(), 20);
    EXPECT_EQ(natural->PixelWidth(), 40);
    EXPECT_EQ(natural->PixelHeight(), 20);
    EXPECT_GT(natural->PixelAt(20, 10).r, 0.9f);

    // The requested raster width scales the pixels only: 200 / 40 = 5, so the raster is 20 * 5 =
    // 100 high while the reported size stays 40 x 20.
    auto sharp = Texture::LoadFile(path, 200);
    ASSERT_NE(sharp, nullptr);
    EXPECT_EQ(sharp->Width(), 40);
    EXPECT_EQ(sharp->Height(), 20);
    EXPECT_EQ(sharp->PixelWidth(), 200);
    EXPECT_EQ(sharp->PixelHeight(), 100);
    EXPECT_GT(sharp->PixelAt(199, 99).r, 0.9f);
}

TEST(Texture, SvgSizesInUnitsAndFromTheViewBox) {
    testsupport::TempDir dir;
    // Without width and height the size comes from the viewBox. Units convert at 96 pixels per
    // inch, so 1in and 25.4mm both give 96, and 0.5in and 12.7mm give 48.
    struct Case {
        const char* svg;
        int w, h;
    } cases[] = {
        {R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 64 32"><rect width="64" height="32"/></svg>)",
         64, 32},
        {R"(<svg xmlns="http://www.w3.org/2000/svg" width="1in" height="0.5in"><rect width="9" height="9"/></svg>)",
         96, 48},
        {R"(<svg xmlns='http://www.w3.org/2000/svg' width='25.4mm' height='12.7mm'><rect width='9' height='9'/></svg>)",
         96, 48},
    };
    for (const auto& c : cases) {
        // The same path is rewritten for each case, so a load that reused an earlier result for
        // that path would report the wrong size.
        std::string path = dir.File("case.svg");
        testsupport::WriteFileText(path, c.svg);
        auto t = Texture::LoadFile(path);
        ASSERT_NE(t, nullptr) << c.svg;
        EXPECT_EQ(t->Width(), c.w) << c.svg;
        EXPECT_EQ(t->Height(), c.h) << c.svg;
    }
}

TEST(Texture, EveryGameSvgHasTheSizeItsRasterHas) {
    // Plain pixel sizes are taken from the header without rasterising; the raster made later must agree.
    int seen = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(PENROAD_SOURCE_DIR "/assets")) {
        if (entry.path().extension() != ".svg") continue;
        ++seen;
        LogCapture log;
        auto t = Texture::LoadFile(entry.path().string());
        ASSERT_NE(t, nullptr) << entry.path();
        // The size is taken before the pixel size is asked for, since that may create the raster,
        // and compared again afterwards to show that the raster did not change it.
        int w = t->Width(), h = t->Height();
        EXPECT_EQ(t->PixelWidth(), w) << entry.path();
        EXPECT_EQ(t->PixelHeight(), h) << entry.path();
        EXPECT_EQ(t->Width(), w) << entry.path();
        EXPECT_EQ(log.Count(LogLevel::Warning, "Texture: "), 0) << entry.path();
        EXPECT_EQ(log.Count(LogLevel::Error, "Texture: "), 0) << entry.path();
    }
    // Guards against a wrong or empty asset folder, where the loop would check nothing and still
    // pass.
    EXPECT_GT(seen, 100);
}

TEST(Texture, BrokenOrHugeSvgFailsWithALogLine) {
    testsupport::TempDir dir;
    // An enormous width, an enormous percentage, a unit that needs a font size, no size at all,
    // and text that is not SVG.
    const char* cases[] = {
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="10000000" height="10"><rect/></svg>)",
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="500000%" height="10" viewBox="0 0 10 10"></svg>)",
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="9em" height="10"></svg>)",
        R"(<svg xmlns="http://www.w3.org/2000/svg"><rect width="5" height="5"/></svg>)",
        R"(not a picture at all)",
    };
    for (const char* svg : cases) {
        std::string path = dir.File("bad.svg");
        testsupport::WriteFileText(path, svg);
        LogCapture log;
        EXPECT_EQ(Texture::LoadFile(path), nullptr) << svg;
        EXPECT_GE(log.Count(LogLevel::Error, "Texture: "), 1) << svg;
    }
}

TEST(Texture, BadPixelBuffersAreRefused) {
    LogCapture log;
    // A 4 x 4 picture needs 4 * 4 * 4 = 64 bytes, so this buffer is one byte short.
    EXPECT_EQ(Texture::FromRgba(4, 4, std::vector<uint8_t>(63), "short"), nullptr);
    EXPECT_EQ(Texture::FromRgba(0, 4, std::vector<uint8_t>(64), "empty"), nullptr);
    // One pixel over the largest permitted side.
    EXPECT_EQ(Texture::FromRgba(Texture::kMaxSide + 1, 1, std::vector<uint8_t>(64), "wide"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "Texture: bad pixel buffer"), 3);
}

}  // namespace

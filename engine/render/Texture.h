#pragma once
// A picture: pixels kept in memory (so sizes and pixels are readable in every render mode) and uploaded to
// the render device on first draw. SVG pictures keep their source and are rasterised again, larger, when they
// are drawn bigger than their current raster, so they stay crisp. An SVG whose size is given in plain pixels
// is rasterised on its first draw or pixel read, not at load.
//
// Loading and decoding may run on any thread; drawing (and so uploading) only on the main thread.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/SdlPtr.h"

namespace engine {

class Texture {
public:
    // Pictures larger than this on either side are refused (a hostile header must not make us allocate
    // gigabytes).
    static constexpr int kMaxSide = 8192;
    // SVG rasters never grow past this on either side.
    static constexpr int kMaxSvgRasterSide = 4096;

    // A .png, .jpg/.jpeg or .svg file. For SVG, `targetWidth` > 0 rasterises at that width from the start
    // (the native size stays the SVG's own); raster formats ignore it. Failure: nullptr and an error line.
    static std::shared_ptr<Texture> LoadFile(const std::string& path, int targetWidth = 0);
    // Downloaded PNG or JPEG bytes. Corrupt, truncated, oversized or other formats: nullptr and an error
    // line.
    static std::shared_ptr<Texture> Decode(std::span<const uint8_t> bytes, const std::string& name = "image");
    static std::shared_ptr<Texture> Decode(std::string_view bytes, const std::string& name = "image");
    // Pixels in R, G, B, A byte order, row after row; `rgba` must hold width * height * 4 bytes.
    static std::shared_ptr<Texture> FromRgba(int width, int height, std::span<const uint8_t> rgba,
                                             const std::string& name);
    // Takes the surface over (any pixel format). Engine use: text lines, screenshots.
    static std::shared_ptr<Texture> FromSurface(SdlPtr<SDL_Surface> surface, const std::string& name);

    // Reads the pixel size from a PNG or JPEG header without decoding. False if the header is not one of
    // those.
    static bool ProbeSize(std::span<const uint8_t> bytes, int& width, int& height);

    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Native size in pixels: the picture's own size (for SVG its declared size, not the raster's).
    int Width() const { return nativeWidth_; }
    int Height() const { return nativeHeight_; }
    Vec2 Size() const { return {static_cast<float>(nativeWidth_), static_cast<float>(nativeHeight_)}; }
    // Size of the pixels held now (differs from the native size only for SVG).
    int PixelWidth() const;
    int PixelHeight() const;
    const std::string& Name() const { return name_; }
    bool IsVector() const { return !svgSource_.empty(); }

    // The held pixel at (x, y), top-left origin; outside the picture: transparent black.
    Color PixelAt(int x, int y) const;
    // Writes the held pixels as a PNG file. False (with an error line) when that fails.
    bool SavePng(const std::string& path) const;
    // Writes any surface as a PNG file, under the same lock as all image decoding.
    static bool WriteSurfacePng(SDL_Surface* surface, const std::string& path);

    // Render device only (main thread): the device texture for the current renderer, uploaded on demand, with
    // SVG rasters grown to at least `drawSizePx`. nullptr when there is no renderer or the upload failed.
    SDL_Texture* Prepare(Vec2 drawSizePx) const;
    const SDL_Surface* Surface() const;

private:
    Texture() = default;
    static std::shared_ptr<Texture> FromRgbaSurface(SdlPtr<SDL_Surface> surface, const std::string& name);
    void ReleaseDevice() const;
    bool Rasterise(int width, int height) const;
    // The deferred first raster of an SVG, for a draw at `drawScale` times its native size (0: a read).
    bool RasteriseFirst(float drawScale) const;
    // Makes a deferred SVG raster; false when there are no pixels.
    bool EnsurePixels() const;

    std::string name_;
    int nativeWidth_ = 0;
    int nativeHeight_ = 0;
    std::vector<uint8_t> svgSource_;
    int rasterTargetWidth_ = 0;
    mutable SdlPtr<SDL_Surface> surface_;  // always SDL_PIXELFORMAT_RGBA32
    mutable SDL_Texture* device_ = nullptr;
    mutable uint64_t deviceGeneration_ = 0;
    mutable bool uploadFailed_ = false;
    mutable bool growFailed_ = false;
    mutable bool rasterFailed_ = false;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace engine

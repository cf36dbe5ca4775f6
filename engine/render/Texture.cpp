/*
 * Turns PNG, JPEG and SVG data, raw RGBA bytes and SDL surfaces into Texture objects, and gives
 * the renderer a device copy when one is drawn. Raster pictures end in FromRgbaSurface with their
 * pixels ready, while an SVG keeps its source and gets pixels from Rasterise, at load or at the
 * first draw or read. Prepare is the drawing path: it makes missing pixels, enlarges an SVG raster
 * that is too small, then uploads. The surface is the master copy; replacing it drops the device
 * texture, which is valid only for the renderer generation it was made under.
 */
#include "engine/render/Texture.h"

#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/render/RenderDevice.h"

namespace engine {
namespace {

// 64 MiB, for files and for bytes given to Decode. It also keeps the sizes within int, which the
// SDL_RWFromConstMem calls below cast to.
constexpr size_t kMaxFileBytes = 64u << 20;

// SDL_image keeps unguarded process state (its init flags); all decoding goes through this lock.
std::mutex& ImageMutex() {
    // Built on first use; C++ makes that initialisation thread-safe, so several workers may arrive
    // here at once.
    static std::mutex m;
    return m;
}

void EnsureImageLibrary() {
    static bool done = false;  // guarded by ImageMutex
    if (done) return;
    // Set before the attempt, so a missing codec is warned about once and not on every decode.
    // Decoding goes on regardless and fails later for the affected format.
    done = true;
    int want = IMG_INIT_PNG | IMG_INIT_JPG;
    if ((IMG_Init(want) & want) != want)
        Log::Warning(std::string("Texture: image codecs missing: ") + IMG_GetError());
}

// Each byte is widened to uint32_t before the shift, as a promoted int would overflow at `<< 24`
// for bytes of 0x80 and up. Bytes 00 00 01 00 give 256.
uint32_t ReadBe32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}
uint32_t ReadBe16(const uint8_t* p) {
    return (uint32_t{p[0]} << 8) | uint32_t{p[1]};
}

// The length test comes first so that memcmp never reads past a short or empty span.
bool IsPng(std::span<const uint8_t> b) {
    static const uint8_t sig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    return b.size() >= 8 && std::memcmp(b.data(), sig, 8) == 0;
}
// The start-of-image marker FF D8, plus the FF that opens the next marker.
bool IsJpeg(std::span<const uint8_t> b) {
    return b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF;
}

// SDL keeps its error text in thread-local storage that it never frees for threads it did not start; workers
// that decode drop it again when they are done.
struct WorkerSdlStorage {
    ~WorkerSdlStorage() {
        if (!MainThread::IsMainThread()) SDL_TLSCleanup();
    }
};

void DestroyDeviceTexture(SDL_Texture* texture, uint64_t generation) {
    // A texture of a renderer that is gone was freed with that renderer.
    if (generation == RenderDevice::Generation()) SDL_DestroyTexture(texture);
}

// Takes ownership of `s` in every case. A surface already in RGBA32 is passed through without a
// copy; otherwise the source is freed once converted. Null comes back for null input or a failed
// conversion, so callers test the result.
SdlPtr<SDL_Surface> ToRgba(SDL_Surface* s) {
    if (s == nullptr) return nullptr;
    if (s->format->format == SDL_PIXELFORMAT_RGBA32) return SdlPtr<SDL_Surface>(s);
    SdlPtr<SDL_Surface> owned(s);
    return SdlPtr<SDL_Surface>(SDL_ConvertSurfaceFormat(owned.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out, std::string& why) {
    // Opened at the end so that tellg gives the file size, which is checked before the buffer is
    // allocated.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        why = "cannot open file";
        return false;
    }
    std::streamoff size = in.tellg();
    if (size < 0 || static_cast<uint64_t>(size) > kMaxFileBytes) {
        why = "file too large";
        return false;
    }
    out.resize(static_cast<size_t>(size));
    in.seekg(0);
    // An empty file skips the read and succeeds with an empty buffer; LoadFile then refuses it
    // because no format matches.
    if (size > 0 && !in.read(reinterpret_cast<char*>(out.data()), size)) {
        why = "read failed";
        return false;
    }
    return true;
}

// Keeps three cases apart: an absent attribute (value 0, not bad), a usable length, and one that
// is present but unusable (bad). Absent sides can be derived from the view box; a bad one refuses
// the picture.
struct SvgLen {
    float value = 0;  // 0: absent
    bool percent = false;
    bool bad = false;
};

// One length of the root <svg> element in pixels at 96 dpi, as the rasteriser converts it.
SvgLen SvgLength(const std::string& value) {
    SvgLen out;
    if (value.empty()) return out;
    const char* s = value.c_str();
    char* end = nullptr;
    float v = std::strtof(s, &end);
    // Text without a leading number, infinities, NaN, zero and negative lengths all count as bad.
    if (end == s || !std::isfinite(v) || v <= 0) {
        out.bad = true;
        return out;
    }
    std::string unit(end);
    // Spaces around the unit are dropped, so "10 mm" reads like "10mm": 10 * 96 / 25.4, about 37.8
    // pixels.
    unit.erase(std::remove_if(unit.begin(), unit.end(), [](unsigned char c) { return std::isspace(c); }),
               unit.end());
    if (unit.empty() || unit == "px")
        out.value = v;
    else if (unit == "pt")
        out.value = v * 96.0f / 72.0f;
    else if (unit == "pc")
        out.value = v * 16.0f;
    else if (unit == "mm")
        out.value = v * 96.0f / 25.4f;
    else if (unit == "cm")
        out.value = v * 96.0f / 2.54f;
    else if (unit == "in")
        out.value = v * 96.0f;
    else if (unit == "%") {
        // Kept as a fraction, since the view box side it refers to is not known here: "50%"
        // becomes 0.5 with `percent` set.
        out.value = v / 100.0f;
        out.percent = true;
    } else {
        // Units outside this list, such as em, are refused because they have no fixed pixel size.
        out.bad = true;
    }
    return out;
}

// Returns the quoted value of attribute `name`, or an empty string when it is absent or malformed;
// callers can't tell these apart.
std::string SvgAttribute(const std::string& tag, const char* name) {
    size_t pos = 0;
    size_t nameLen = std::strlen(name);
    while ((pos = tag.find(name, pos)) != std::string::npos) {
        // The name must follow whitespace, or "width" would match inside "stroke-width". In `<svg
        // stroke-width="2" width="10"` the first hit is passed over and the second gives 10.
        bool boundary = pos > 0 && std::isspace(static_cast<unsigned char>(tag[pos - 1]));
        size_t p = pos + nameLen;
        while (p < tag.size() && std::isspace(static_cast<unsigned char>(tag[p])))
            ++p;
        if (boundary && p < tag.size() && tag[p] == '=') {
            ++p;
            while (p < tag.size() && std::isspace(static_cast<unsigned char>(tag[p])))
                ++p;
            if (p < tag.size() && (tag[p] == '"' || tag[p] == '\'')) {
                char q = tag[p];
                size_t close = tag.find(q, p + 1);
                if (close != std::string::npos) return tag.substr(p + 1, close - p - 1);
            }
            return "";
        }
        // `p` is at least the end of this hit, so the search always moves forward and the loop
        // ends.
        pos = p;
    }
    return "";
}

// The root <svg ...> tag, looked for in the file's first 64 KiB.
bool SvgRootTag(std::span<const uint8_t> bytes, std::string& tag) {
    std::string text(reinterpret_cast<const char*>(bytes.data()), std::min<size_t>(bytes.size(), 64 * 1024));
    size_t start = text.find("<svg");
    if (start == std::string::npos) return false;
    size_t end = text.find('>', start);
    if (end == std::string::npos) return false;
    // The tag text leaves out the closing '>'.
    tag = text.substr(start, end - start);
    return true;
}

// The size the SVG declares for itself (width/height, else the view box), read the way the rasteriser reads
// it, so a hostile size is refused before anything is allocated for it.
bool SvgDeclaredSize(std::span<const uint8_t> bytes, float& w, float& h) {
    // Worked case: width="50%", no height, viewBox="0 0 200 100". The width resolves to 0.5 * 200
    // = 100, and the missing height follows from the box ratio as 100 * 100 / 200 = 50.
    std::string tag;
    if (!SvgRootTag(bytes, tag)) return false;
    SvgLen lw = SvgLength(SvgAttribute(tag, "width"));
    SvgLen lh = SvgLength(SvgAttribute(tag, "height"));
    if (lw.bad || lh.bad) return false;
    float bw = 0, bh = 0;
    std::string box = SvgAttribute(tag, "viewBox");
    if (!box.empty()) {
        // The view box may separate its numbers with commas, which strtof would stop at; spaces it
        // skips by itself.
        for (char& c : box)
            if (c == ',') c = ' ';
        const char* p = box.c_str();
        char* e = nullptr;
        float v[4] = {0, 0, 0, 0};
        for (float& x : v) {
            // With no number left, strtof returns 0 and leaves the position unchanged, so a short
            // view box ends with zero sides and is ignored below.
            x = std::strtof(p, &e);
            p = e;
        }
        if (std::isfinite(v[2]) && std::isfinite(v[3]) && v[2] > 0 && v[3] > 0) {
            bw = v[2];
            bh = v[3];
        }
    }
    // A percentage without a usable view box resolves to 0 and is then treated like an absent
    // side.
    auto resolve = [](const SvgLen& l, float boxSide) { return l.percent ? l.value * boxSide : l.value; };
    w = resolve(lw, bw);
    h = resolve(lh, bh);
    if (w <= 0 && h <= 0) {
        w = bw;
        h = bh;
    } else if (w <= 0 && bh > 0) {
        w = h * bw / bh;
    } else if (h <= 0 && bw > 0) {
        h = w * bh / bw;
    }
    // Also rejects a size that overflowed to infinity in the arithmetic above, or a side that
    // could not be derived.
    return std::isfinite(w) && std::isfinite(h) && w > 0 && h > 0;
}

// True when the root <svg> gives both sides as plain pixel numbers, the one form in which the rasteriser's
// own size is known without parsing the whole picture: ceil of each side.
bool SvgPlainPixelSize(std::span<const uint8_t> bytes, int& w, int& h) {
    // On false, `w` may already have been written, so callers use the outputs only after true.
    std::string tag;
    if (!SvgRootTag(bytes, tag)) return false;
    auto side = [&tag](const char* name, int& out) {
        std::string v = SvgAttribute(tag, name);
        // "12.5px" loses its suffix and gives ceil(12.5) = 13.
        if (v.size() > 2 && v.compare(v.size() - 2, 2, "px") == 0) v.resize(v.size() - 2);
        if (v.empty() || v.find_first_not_of("0123456789.") != std::string::npos) return false;
        char* e = nullptr;
        float f = std::strtof(v.c_str(), &e);
        // Text such as "1.2.3" passes the character test above, but strtof stops at the second
        // dot, and the leftover text is refused here.
        if (e == nullptr || *e != '\0' || !std::isfinite(f) || f <= 0 ||
            std::ceil(f) > Texture::kMaxSvgRasterSide)
            return false;
        out = static_cast<int>(std::ceil(f));
        return true;
    };
    return side("width", w) && side("height", h);
}

}  // namespace

// Reads the header only, and writes `width` and `height` only when it returns true. A zero side
// can still be reported, so callers check the range themselves, as Decode does.
bool Texture::ProbeSize(std::span<const uint8_t> b, int& width, int& height) {
    if (IsPng(b)) {
        // After the 8-byte signature come a 4-byte length and the "IHDR" tag at offset 12, then
        // width at 16 and height at 20, so 24 bytes are enough.
        if (b.size() < 24 || std::memcmp(b.data() + 12, "IHDR", 4) != 0) return false;
        uint32_t w = ReadBe32(b.data() + 16), h = ReadBe32(b.data() + 20);
        // Larger values would turn negative when cast to int.
        if (w > 0x7FFFFFFFu || h > 0x7FFFFFFFu) return false;
        width = static_cast<int>(w);
        height = static_cast<int>(h);
        return true;
    }
    if (IsJpeg(b)) {
        // Starts after the two start-of-image bytes and walks from segment to segment until a
        // frame header appears.
        size_t i = 2;
        while (i + 1 < b.size()) {
            if (b[i] != 0xFF) return false;
            while (i < b.size() && b[i] == 0xFF)
                ++i;  // fill bytes
            if (i >= b.size()) return false;
            uint8_t marker = b[i];
            if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {
                ++i;  // markers without a length
                continue;
            }
            if (marker == 0xD9 || i + 2 >= b.size()) return false;
            // The length counts its own two bytes, so a value below 2 is corrupt.
            uint32_t len = ReadBe16(b.data() + i + 1);
            if (len < 2) return false;
            // C4, C8 and CC lie in the same range but are not frame headers, so they are skipped
            // like other segments.
            bool sof = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
            if (sof) {
                if (i + 8 >= b.size() || len < 7) return false;
                // From the marker at `i`: two length bytes, one precision byte, then height at `i
                // + 4` and width at `i + 6`, height first.
                height = static_cast<int>(ReadBe16(b.data() + i + 4));
                width = static_cast<int>(ReadBe16(b.data() + i + 6));
                return true;
            }
            // Moves from the marker to the FF of the next one. With the marker at 3 and a length
            // of 16, the next segment starts at 3 + 1 + 16 = 20.
            i += 1 + len;
        }
        return false;
    }
    return false;
}

TexturePtr Texture::Decode(std::string_view bytes, const std::string& name) {
    return Decode(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
                  name);
}

TexturePtr Texture::Decode(std::span<const uint8_t> bytes, const std::string& name) {
    // Declared first so that it is destroyed last, after the SDL error text has been used for the
    // log.
    WorkerSdlStorage workerStorage;
    int w = 0, h = 0;
    // The header is judged before the codec sees the data, so an oversized picture is refused
    // without allocating its pixels.
    if (!ProbeSize(bytes, w, h)) {
        Log::Error("Texture: not a PNG or JPEG image: " + name + " (" + std::to_string(bytes.size()) +
                   " bytes)");
        return nullptr;
    }
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) {
        Log::Error("Texture: image size " + std::to_string(w) + "x" + std::to_string(h) +
                   " refused: " + name);
        return nullptr;
    }
    if (bytes.size() > kMaxFileBytes) {
        Log::Error("Texture: image data too large: " + name);
        return nullptr;
    }
    SdlPtr<SDL_Surface> surface;
    {
        std::lock_guard lock(ImageMutex());
        EnsureImageLibrary();
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        // The 1 makes SDL_image close `rw`, on failure as well, so it must not be closed again
        // here.
        SDL_Surface* raw = rw != nullptr ? IMG_Load_RW(rw, 1) : nullptr;
        if (raw == nullptr) {
            Log::Error("Texture: cannot decode " + name + ": " + IMG_GetError());
            return nullptr;
        }
        surface = ToRgba(raw);
    }
    if (!surface) {
        Log::Error("Texture: cannot convert " + name + ": " + SDL_GetError());
        return nullptr;
    }
    return FromRgbaSurface(std::move(surface), name);
}

TexturePtr Texture::LoadFile(const std::string& path, int targetWidth) {
    WorkerSdlStorage workerStorage;
    std::vector<uint8_t> bytes;
    std::string why;
    if (!ReadWholeFile(path, bytes, why)) {
        Log::Error("Texture: cannot load " + path + ": " + why);
        return nullptr;
    }
    // The content decides the format, not the file extension; whatever is neither PNG nor JPEG is
    // tried as SVG.
    if (IsPng(bytes) || IsJpeg(bytes)) return Decode(bytes, path);

    float declaredW = 0, declaredH = 0;
    if (!SvgDeclaredSize(bytes, declaredW, declaredH)) {
        Log::Error("Texture: not a PNG, JPEG or SVG picture with a size: " + path);
        return nullptr;
    }
    if (std::ceil(declaredW) > kMaxSvgRasterSide || std::ceil(declaredH) > kMaxSvgRasterSide) {
        Log::Error("Texture: SVG size " + std::to_string(SafeToInt(declaredW)) + "x" +
                   std::to_string(SafeToInt(declaredH)) + " refused: " + path);
        return nullptr;
    }
    // The constructor is private, so std::make_shared cannot be used.
    std::shared_ptr<Texture> t(new Texture());
    t->name_ = path;
    t->svgSource_ = std::move(bytes);
    t->rasterTargetWidth_ = targetWidth;
    int plainW = 0, plainH = 0;
    if (SvgPlainPixelSize(t->svgSource_, plainW, plainH)) {
        // The size is known, so the pixels wait for the first draw or read, and are then made at the size
        // drawn: pictures that are never shown (headless runs, hidden panels) cost no rasterising.
        t->nativeWidth_ = plainW;
        t->nativeHeight_ = plainH;
        return t;
    }
    // 0 by 0 asks for the SVG's own size; that raster then defines the native size.
    if (!t->Rasterise(0, 0)) return nullptr;
    t->nativeWidth_ = t->surface_->w;
    t->nativeHeight_ = t->surface_->h;
    if (targetWidth > 0 && targetWidth != t->nativeWidth_) {
        int tw = std::min(targetWidth, kMaxSvgRasterSide);
        // Keeps the proportions: a 200x100 picture with a target width of 300 is made 300x150. If
        // the height would pass the limit, or this second raster fails, the native one stays in
        // use.
        int th = std::max(1, SafeRoundToInt(static_cast<double>(tw) * t->nativeHeight_ / t->nativeWidth_));
        if (th <= kMaxSvgRasterSide) t->Rasterise(tw, th);
    }
    return t;
}

// Tries up to three sizes in turn: one grown for the draw, the load-time target, then the native
// size. It returns false only if the last fails too. The native size must already be set and
// positive.
bool Texture::RasteriseFirst(float drawScale) const {
    int tw = 0, th = 0;
    if (rasterTargetWidth_ > 0 && rasterTargetWidth_ != nativeWidth_) {
        tw = std::min(rasterTargetWidth_, kMaxSvgRasterSide);
        th = std::max(1, SafeRoundToInt(static_cast<double>(tw) * nativeHeight_ / nativeWidth_));
        if (th > kMaxSvgRasterSide) tw = th = 0;
    }
    // Straight to the size a grow from the load-time raster would reach, in the same steps.
    float have = tw > 0 ? static_cast<float>(tw) / nativeWidth_ : 1.0f;
    float cap = static_cast<float>(kMaxSvgRasterSide) / std::max(nativeWidth_, nativeHeight_);
    if (std::isfinite(drawScale) && drawScale > have * 1.05f && have < cap * 0.999f) {
        // With native 200x100 and target width 300, `have` is 1.5. A draw at scale 2.1 rounds up
        // to 2.25 and gives a 450x225 raster.
        float scale = std::min(std::ceil(drawScale * 4.0f) / 4.0f, cap);
        int w = std::clamp(SafeToInt(std::ceil(nativeWidth_ * scale)), 1, kMaxSvgRasterSide);
        int h = std::clamp(SafeToInt(std::ceil(nativeHeight_ * scale)), 1, kMaxSvgRasterSide);
        if (Rasterise(w, h)) return true;
        // Stops Prepare from trying to grow this picture again on later draws.
        growFailed_ = true;
    }
    if (tw > 0 && Rasterise(tw, th)) return true;
    if (!Rasterise(0, 0)) return false;
    if (surface_->w != nativeWidth_ || surface_->h != nativeHeight_)
        Log::Warning("Texture: SVG " + name_ + " rasterised at " + std::to_string(surface_->w) + "x" +
                     std::to_string(surface_->h) + ", not its declared " + std::to_string(nativeWidth_) +
                     "x" + std::to_string(nativeHeight_));
    return true;
}

bool Texture::EnsurePixels() const {
    if (surface_) return true;
    if (!IsVector() || rasterFailed_) return false;
    WorkerSdlStorage workerStorage;
    // Scale 0 never asks for growth, so a read gets the target or native size. A failure is
    // remembered, so a broken SVG is not parsed again on each call.
    if (!RasteriseFirst(0.0f)) rasterFailed_ = true;
    return !rasterFailed_;
}

bool Texture::Rasterise(int width, int height) const {
    SdlPtr<SDL_Surface> surface;
    {
        std::lock_guard lock(ImageMutex());
        EnsureImageLibrary();
        SDL_RWops* rw = SDL_RWFromConstMem(svgSource_.data(), static_cast<int>(svgSource_.size()));
        SDL_Surface* raw = nullptr;
        if (rw != nullptr) {
            raw = IMG_LoadSizedSVG_RW(rw, width, height);
            // Unlike IMG_Load_RW above, this loader leaves the stream open, so it is closed here
            // whether or not it succeeded.
            SDL_RWclose(rw);
        }
        if (raw == nullptr) {
            Log::Error("Texture: cannot rasterise SVG " + name_ + ": " + IMG_GetError());
            return false;
        }
        surface = ToRgba(raw);
    }
    if (!surface) {
        Log::Error("Texture: cannot convert SVG " + name_ + ": " + SDL_GetError());
        return false;
    }
    // Only reached once the new pixels exist: a failed raster leaves the old surface and device
    // texture usable. The device copy shows the old pixels, so it has to go and Prepare uploads
    // anew.
    ReleaseDevice();
    surface_ = std::move(surface);
    return true;
}

TexturePtr Texture::FromRgba(int width, int height, std::span<const uint8_t> rgba, const std::string& name) {
    // The sides are bounded before they are multiplied, and the product is taken in size_t. A
    // longer buffer is accepted and its tail ignored.
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide ||
        rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        Log::Error("Texture: bad pixel buffer for " + name);
        return nullptr;
    }
    SdlPtr<SDL_Surface> s(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
    if (!s) {
        Log::Error("Texture: cannot make surface for " + name + ": " + SDL_GetError());
        return nullptr;
    }
    auto* dst = static_cast<uint8_t*>(s->pixels);
    // Copied row by row because the surface's pitch may be larger than width * 4.
    for (int y = 0; y < height; ++y) {
        std::memcpy(dst + static_cast<size_t>(y) * static_cast<size_t>(s->pitch),
                    rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(width) * 4,
                    static_cast<size_t>(width) * 4);
    }
    return FromRgbaSurface(std::move(s), name);
}

TexturePtr Texture::FromSurface(SdlPtr<SDL_Surface> surface, const std::string& name) {
    if (!surface) return nullptr;
    SdlPtr<SDL_Surface> rgba = ToRgba(surface.release());
    if (!rgba) {
        Log::Error("Texture: cannot convert " + name + ": " + SDL_GetError());
        return nullptr;
    }
    return FromRgbaSurface(std::move(rgba), name);
}

// The surface must be non-null and already RGBA32; the callers above ensure both.
TexturePtr Texture::FromRgbaSurface(SdlPtr<SDL_Surface> surface, const std::string& name) {
    if (surface->w <= 0 || surface->h <= 0 || surface->w > kMaxSide || surface->h > kMaxSide) {
        Log::Error("Texture: picture size out of range: " + name);
        return nullptr;
    }
    std::shared_ptr<Texture> t(new Texture());
    t->name_ = name;
    t->nativeWidth_ = surface->w;
    t->nativeHeight_ = surface->h;
    t->surface_ = std::move(surface);
    return t;
}

// The last reference may be dropped on a worker, but device textures are destroyed on the main
// thread. The posted call captures the handle and generation by value, since this object is gone
// when it runs.
Texture::~Texture() {
    if (device_ == nullptr) return;
    if (MainThread::IsMainThread()) {
        DestroyDeviceTexture(device_, deviceGeneration_);
    } else {
        MainThread::Post([t = device_, g = deviceGeneration_] { DestroyDeviceTexture(t, g); });
    }
}

void Texture::ReleaseDevice() const {
    if (device_ == nullptr) return;
    if (MainThread::IsMainThread()) {
        DestroyDeviceTexture(device_, deviceGeneration_);
    } else {
        MainThread::Post([t = device_, g = deviceGeneration_] { DestroyDeviceTexture(t, g); });
    }
    device_ = nullptr;
}

bool Texture::SavePng(const std::string& path) const {
    // The result can be ignored: without pixels the surface is null, and WriteSurfacePng logs that
    // and returns false.
    EnsurePixels();
    return WriteSurfacePng(surface_.get(), path);
}

bool Texture::WriteSurfacePng(SDL_Surface* surface, const std::string& path) {
    WorkerSdlStorage workerStorage;
    if (surface == nullptr) {
        Log::Error("Texture: no pixels to write to " + path);
        return false;
    }
    std::lock_guard lock(ImageMutex());
    EnsureImageLibrary();
    if (IMG_SavePNG(surface, path.c_str()) != 0) {
        Log::Error("Texture: cannot write " + path + ": " + IMG_GetError());
        return false;
    }
    return true;
}

// The pointer is borrowed: the texture keeps ownership, and a later re-raster replaces the surface
// behind it.
const SDL_Surface* Texture::Surface() const {
    EnsurePixels();
    return surface_.get();
}

int Texture::PixelWidth() const {
    return EnsurePixels() ? surface_->w : 0;
}
int Texture::PixelHeight() const {
    return EnsurePixels() ? surface_->h : 0;
}

Color Texture::PixelAt(int x, int y) const {
    // For a deferred SVG the coordinates are those of the raster, which may be larger than the
    // native size.
    if (!EnsurePixels() || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return Color::Clear();
    const auto* row =
        static_cast<const uint8_t*>(surface_->pixels) + static_cast<size_t>(y) * surface_->pitch;
    const uint8_t* p = row + static_cast<size_t>(x) * 4;
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

SDL_Texture* Texture::Prepare(Vec2 drawSizePx) const {
    SDL_Renderer* renderer = RenderDevice::Renderer();
    if (renderer == nullptr) return nullptr;
    // A deferred SVG is first made at the size of this draw, which saves rasterising it small and
    // then again larger.
    if (!surface_) {
        if (!IsVector() || rasterFailed_) return nullptr;
        float want =
            std::max(std::fabs(drawSizePx.x) / nativeWidth_, std::fabs(drawSizePx.y) / nativeHeight_);
        if (!RasteriseFirst(want)) {
            rasterFailed_ = true;
            return nullptr;
        }
    }
    uint64_t generation = RenderDevice::Generation();
    if (device_ != nullptr && deviceGeneration_ != generation) device_ = nullptr;  // freed with its renderer

    if (IsVector() && !growFailed_ && nativeWidth_ > 0 && nativeHeight_ > 0) {
        float want =
            std::max(std::fabs(drawSizePx.x) / nativeWidth_, std::fabs(drawSizePx.y) / nativeHeight_);
        float have = static_cast<float>(surface_->w) / nativeWidth_;
        float cap = static_cast<float>(kMaxSvgRasterSide) / std::max(nativeWidth_, nativeHeight_);
        // Growth needs a draw more than 5% above the current raster, and stops once the raster is
        // practically at the side limit. A 100x50 picture drawn 130 wide wants 1.3, gets 1.5 and
        // becomes 150x75; draws up to about 1.57 then reuse it.
        if (std::isfinite(want) && want > have * 1.05f && have < cap * 0.999f) {
            // Grow in quarter steps so an animated scale does not rasterise every frame.
            float scale = std::min(std::ceil(want * 4.0f) / 4.0f, cap);
            int w = std::clamp(SafeToInt(std::ceil(nativeWidth_ * scale)), 1, kMaxSvgRasterSide);
            int h = std::clamp(SafeToInt(std::ceil(nativeHeight_ * scale)), 1, kMaxSvgRasterSide);
            if (!Rasterise(w, h)) growFailed_ = true;
        }
    }

    // Tested after the growth step, because a new raster clears `device_`.
    if (device_ != nullptr) return device_;
    // A failed upload is not repeated on every draw; a new renderer generation allows another
    // attempt.
    if (uploadFailed_ && deviceGeneration_ == generation) return nullptr;
    // Recorded before the upload, so a failure is tied to this renderer too.
    deviceGeneration_ = generation;
    device_ = SDL_CreateTextureFromSurface(renderer, surface_.get());
    if (device_ == nullptr) {
        uploadFailed_ = true;
        Log::Error("Texture: cannot upload " + name_ + ": " + SDL_GetError());
        return nullptr;
    }
    uploadFailed_ = false;
    SDL_SetTextureBlendMode(device_, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(device_, SDL_ScaleModeLinear);
    return device_;
}

}  // namespace engine

/*
 * Builds one PNG sheet from a list of pictures. All pictures are loaded and converted to one pixel
 * format before anything is drawn, so an unreadable one ends the job with no sheet written. The
 * first picture then fixes the cell height, the grid size follows from the count, and each picture
 * is averaged down straight into its cell, left to right and top to bottom.
 */
#include "ContactSheet.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace levelplay {

namespace {
// Lets unique_ptr free a surface on every way out, the early failures included.
struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

// Null when the file cannot be read. RGBA32 means the bytes R, G, B, A in memory order on any
// machine, which the byte indexing in ShrinkInto depends on.
Surface LoadRgba(const std::string& path) {
    Surface raw(IMG_Load(path.c_str()));
    if (!raw) return nullptr;
    return Surface(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

// Each target pixel is the mean of the source pixels its area covers (a plain box filter, enough for
// shrinking screenshots several times).
void ShrinkInto(const SDL_Surface& src, SDL_Surface& dst, int dx, int dy, int w, int h) {
    const auto* sp = static_cast<const Uint8*>(src.pixels);
    auto* dp = static_cast<Uint8*>(dst.pixels);
    for (int y = 0; y < h; ++y) {
        // Rows y0 up to but not including y1 are averaged: shrinking 350 rows to 100, target row 1
        // covers 3 to 6. The max keeps at least one row when the picture is enlarged, so n is
        // never 0.
        int y0 = y * src.h / h, y1 = std::max(y0 + 1, (y + 1) * src.h / h);
        for (int x = 0; x < w; ++x) {
            int x0 = x * src.w / w, x1 = std::max(x0 + 1, (x + 1) * src.w / w);
            unsigned sum[3] = {0, 0, 0}, n = 0;
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx) {
                    // Rows are stepped by pitch, not by width times 4, because SDL may pad them.
                    const Uint8* p = sp + sy * src.pitch + sx * 4;
                    sum[0] += p[0], sum[1] += p[1], sum[2] += p[2];
                    ++n;
                }
            Uint8* q = dp + (dy + y) * dst.pitch + (dx + x) * 4;
            for (int c = 0; c < 3; ++c)
                q[c] = static_cast<Uint8>(sum[c] / n);
            // The sheet is opaque throughout; the source's alpha is ignored.
            q[3] = 255;
        }
    }
}
}  // namespace

bool WriteContactSheet(const std::vector<std::string>& pictures, const std::string& out,
                       const SheetLayout& layout) {
    if (pictures.empty() || layout.columns <= 0 || layout.cellWidth <= 0) return false;
    std::vector<Surface> images;
    for (auto& p : pictures) {
        Surface s = LoadRgba(p);
        if (!s) {
            std::fprintf(stderr, "cannot read %s: %s\n", p.c_str(), IMG_GetError());
            return false;
        }
        images.push_back(std::move(s));
    }
    // For a 1080 by 1920 picture and a cell width of 216 this gives 384.
    int cellH = layout.cellWidth * images[0]->h / images[0]->w;
    int cols = std::min<int>(layout.columns, static_cast<int>(images.size()));
    // Rounds up: 7 pictures in 5 columns need (7 + 4) / 5 = 2 rows. cols is at least 1, since the
    // list is not empty and columns is positive.
    int rows = (static_cast<int>(images.size()) + cols - 1) / cols;
    // One margin more than there are columns, so the outer edges get one too: 5 * 216 + 6 * 12 =
    // 1152.
    int W = cols * layout.cellWidth + (cols + 1) * layout.margin;
    int H = rows * cellH + (rows + 1) * layout.margin;
    Surface sheet(SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_RGBA32));
    if (!sheet) return false;
    SDL_FillRect(sheet.get(), nullptr,
                 SDL_MapRGBA(sheet->format, (layout.background >> 16) & 255, (layout.background >> 8) & 255,
                             layout.background & 255, 255));
    for (size_t i = 0; i < images.size(); ++i) {
        int c = static_cast<int>(i) % cols, r = static_cast<int>(i) / cols;
        ShrinkInto(*images[i], *sheet, layout.margin + c * (layout.cellWidth + layout.margin),
                   layout.margin + r * (cellH + layout.margin), layout.cellWidth, cellH);
    }
    if (IMG_SavePNG(sheet.get(), out.c_str()) != 0) {
        std::fprintf(stderr, "cannot write %s: %s\n", out.c_str(), IMG_GetError());
        return false;
    }
    return true;
}

}  // namespace levelplay

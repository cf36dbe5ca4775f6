// One offscreen portrait frame at full phone resolution and at the window's default size: 100 sprites and
// 20 text labels, as a busy level shows.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/render/RenderDevice.h"
#include "engine/render/Text.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {

// Draws an opaque disc on a transparent square. For size 64 the limit is 64 * 64 / 4 = 1024, a
// radius of 32: the corner, at 32² + 32² = 2048, gets alpha 0 but keeps its colour.
TexturePtr Sprite(int size, uint8_t r, uint8_t g, uint8_t b) {
    std::vector<uint8_t> px;
    px.reserve(static_cast<size_t>(size * size * 4));
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            int dx = x - size / 2, dy = y - size / 2;
            bool inside = dx * dx + dy * dy <= size * size / 4;
            px.insert(px.end(), {r, g, b, static_cast<uint8_t>(inside ? 255 : 0)});
        }
    }
    return Texture::FromRgba(size, size, px, "sprite");
}

void BM_OffscreenFrame(benchmark::State& state) {
    // The final 0 keeps a driver already set in the environment. It has to run before Init to have
    // an effect there.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    // A width of 540 gives 0.5, halving every position, sprite and font size.
    float scale = static_cast<float>(width) / 1080.0f;  // the same picture, scaled to the screen
    if (!RenderDevice::Init(RenderMode::Offscreen, width, height, "bench")) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    std::vector<TexturePtr> sprites = {Sprite(64, 255, 80, 80), Sprite(128, 80, 200, 80),
                                       Sprite(256, 80, 80, 255)};
    // Laid out once, before the loop, so the frames time the drawing of text and not its layout.
    std::vector<TextLayout> texts;
    for (int i = 0; i < 20; ++i) {
        texts.push_back(Text::Layout(
            i % 2 == 0 ? "Level " + std::to_string(i + 1) : "每日奖励 " + std::to_string(i * 100),
            static_cast<int>(static_cast<float>(36 + (i % 3) * 12) * scale)));
    }
    for (auto _ : state) {
        RenderDevice::BeginFrame({0.55f, 0.8f, 0.95f, 1});
        for (int i = 0; i < 100; ++i) {
            const Texture& t = *sprites[static_cast<size_t>(i % 3)];
            float size = (60.0f + static_cast<float>(i % 5) * 30.0f) * scale;
            // Scatters the sprites the same way in every frame: i = 11 lands at (107, 251) before
            // scaling. The ranges, 40 to 1039 and 60 to 1859, keep each sprite's position inside
            // 1080 by 1920.
            Vec2 at{static_cast<float>((i * 97) % 1000 + 40) * scale,
                    static_cast<float>((i * 181) % 1800 + 60) * scale};
            RenderDevice::DrawTexture(t, std::nullopt, at, {size, size},
                                      i % 4 == 0 ? static_cast<float>(i * 7) : 0.0f);
        }
        for (int i = 0; i < 20; ++i) {
            RenderDevice::DrawText(texts[static_cast<size_t>(i)],
                                   {(40.0f + static_cast<float>(i % 4) * 250.0f) * scale,
                                    (100.0f + static_cast<float>(i) * 85.0f) * scale},
                                   Color::White());
        }
        RenderDevice::EndFrame();
    }
    // One item is one frame, so items per second reads as frames per second.
    state.SetItemsProcessed(state.iterations());
    RenderDevice::Shutdown();
    Text::Shutdown();
}
BENCHMARK(BM_OffscreenFrame)->Args({1080, 1920})->Args({540, 960})->Unit(benchmark::kMillisecond);

}  // namespace

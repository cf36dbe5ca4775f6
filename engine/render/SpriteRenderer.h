#pragma once
// A picture in the scene, centred on its object. Its world size is `size` when set, else the picture's native
// pixel size divided by `pixelsPerUnit`; the object's scale and turns apply on top.
#include <array>

#include "engine/core/Math.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/Renderer.h"
#include "engine/serialize/Fields.h"

namespace engine {

class SpriteRenderer : public Renderer {
public:
    static constexpr float kDefaultPixelsPerUnit = 100;

    TexturePtr sprite;
    bool flipX = false;
    bool flipY = false;
    // World size before the object's scale; zero or negative: from the picture.
    Vec2 size{0, 0};
    float pixelsPerUnit = kDefaultPixelsPerUnit;

    static void Describe(Fields<SpriteRenderer>& f) {
        DescribeCommon(f);
        f.Add("sprite", &SpriteRenderer::sprite)
            .Add("flipX", &SpriteRenderer::flipX)
            .Add("flipY", &SpriteRenderer::flipY)
            .Add("size", &SpriteRenderer::size)
            .Add("pixelsPerUnit", &SpriteRenderer::pixelsPerUnit);
    }

    // The world size before the object's scale: (0, 0) without a picture.
    Vec2 WorldSize() const;
    // Corners of the picture in world space (bottom-left, bottom-right, top-right, top-left).
    std::array<Vec2, 4> WorldCorners() const;

    void Render(const RenderView& view) override;
};

}  // namespace engine

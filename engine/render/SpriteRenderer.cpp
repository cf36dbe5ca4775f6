/*
 * Turns a sprite, its size settings and its object's transform into a textured quad; WorldSize
 * feeds both the corners and the drawing, so the two agree.
 */
#include "engine/render/SpriteRenderer.h"

#include <cmath>

#include "engine/object/Transform.h"

namespace engine {

Vec2 SpriteRenderer::WorldSize() const {
    if (size.x > 0 && size.y > 0 && std::isfinite(size.x) && std::isfinite(size.y)) return size;
    if (!sprite) return {0, 0};
    // A tiny, negative or non-finite value falls back to the default, so the division stays
    // finite: a picture 200 pixels wide at 100 is 2 units wide.
    float ppu = pixelsPerUnit > 1e-6f && std::isfinite(pixelsPerUnit) ? pixelsPerUnit : kDefaultPixelsPerUnit;
    return sprite->Size() / ppu;
}

std::array<Vec2, 4> SpriteRenderer::WorldCorners() const {
    Affine2D m = Affine2D::LocalToWorld(transform());
    Vec2 h = WorldSize() * 0.5f;
    return {m.Apply({-h.x, -h.y}), m.Apply({h.x, -h.y}), m.Apply({h.x, h.y}), m.Apply({-h.x, h.y})};
}

void SpriteRenderer::Render(const RenderView& view) {
    if (!sprite) return;
    Affine2D toScreen = view.worldToScreen * Affine2D::LocalToWorld(transform());
    DrawTextureQuad(*sprite, toScreen, WorldSize(), color, flipX, flipY, view);
}

}  // namespace engine

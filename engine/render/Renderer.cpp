#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/RenderDevice.h"

namespace engine {

bool DrawTextureQuad(const Texture& texture, const Affine2D& localToScreen, Vec2 localSize, Color tint,
                     bool flipX, bool flipY, const RenderView& view) {
    if (!localToScreen.Finite() || !(tint.a > 0)) return false;
    Vec2 center = localToScreen.Apply({0, 0});
    Vec2 right = localToScreen.ApplyLinear({localSize.x, 0});
    // The picture's rows run down the screen: opposite to its local up.
    Vec2 down = -localToScreen.ApplyLinear({0, localSize.y});
    float cross = Vec2::Cross(right, down);
    if (cross < 0) {
        // A mirror: draw the picture flipped, with its left-to-right running the other way.
        flipX = !flipX;
        right = -right;
        cross = -cross;
    }
    float widthPx = right.Length();
    if (!(widthPx > 1e-3f)) return false;
    float heightPx = cross / widthPx;
    if (!(heightPx > 1e-3f)) return false;

    Vec2 half = right * 0.5f, halfDown = down * 0.5f;
    Vec2 ext{std::fabs(half.x) + std::fabs(halfDown.x), std::fabs(half.y) + std::fabs(halfDown.y)};
    if (!view.Visible(center - ext, center + ext)) return false;

    // Counter-clockwise as seen on screen, where y runs down.
    float rotation = std::atan2(-right.y, right.x) * kRad2Deg;
    if (std::fabs(rotation) < 1e-3f) rotation = 0;
    RenderDevice::DrawTexture(texture, std::nullopt, center, {widthPx, heightPx}, rotation, tint, flipX,
                              flipY);
    return true;
}

}  // namespace engine

#pragma once
// Base of everything the render system draws in the scene: sprites, lines, particles. Each frame the render
// system draws every active, enabled renderer through the main camera, ordered by `sortingOrder` and then by
// scene order (roots in order, each object before its children); later draws cover earlier ones.
#include "engine/core/Math.h"
#include "engine/object/Component.h"
#include "engine/render/Affine2D.h"
#include "engine/render/Texture.h"
#include "engine/serialize/Fields.h"

namespace engine {

// What a renderer needs to draw itself this frame.
struct RenderView {
    Affine2D worldToScreen;
    float pixelsPerUnit = 1;      // screen pixels per world unit
    float width = 0, height = 0;  // screen size in pixels
    // Whether a screen-space box [min, max] touches the screen.
    bool Visible(Vec2 min, Vec2 max) const {
        return max.x >= 0 && max.y >= 0 && min.x <= width && min.y <= height;
    }
};

class Renderer : public Component {
public:
    int sortingOrder = 0;
    // Tint of the whole renderer (alpha included).
    Color color = Color::White();

    // The fields every renderer has: "color", "sortingOrder".
    template <class T>
    static void DescribeCommon(Fields<T>& f) {
        f.Add("color", static_cast<Color T::*>(&Renderer::color))
            .Add("sortingOrder", static_cast<int T::*>(&Renderer::sortingOrder));
    }

    // Draws through the device; the render system calls it between BeginFrame and EndFrame.
    virtual void Render(const RenderView& view) = 0;
};

// Draws `texture` as a quad of `localSize` centred on the origin of the space that `localToScreen` maps to
// screen pixels. Turns, mirrors and squashes of that map are kept (shear is not); a quad seen edge-on or off
// the screen is skipped. False when nothing was drawn.
bool DrawTextureQuad(const Texture& texture, const Affine2D& localToScreen, Vec2 localSize, Color tint,
                     bool flipX, bool flipY, const RenderView& view);

}  // namespace engine

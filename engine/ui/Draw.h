#pragma once
// Drawing the UI over the world, and the order the pointer sees it in.
#include <optional>
#include <vector>

#include "engine/core/Math.h"

namespace engine::ui {

class Canvas;
class Graphic;

// Draws every active root canvas in sorting order on the render device, each canvas's graphics in hierarchy
// order (parents before children, siblings in order), with canvas-group alpha, fill modes, and clipping to
// scroll-view viewports and 2D masks. Call it after the world is drawn, between the device's BeginFrame and
// EndFrame. Brings the layout up to date first.
void DrawCanvases();

// One graphic in drawing order with what the groups and masks above it say.
struct DrawItem {
    Graphic* graphic = nullptr;
    float alpha = 1;
    bool blocksRaycasts = true;
    std::optional<Rect> clip;  // screen pixels
};

// The graphics of one canvas in drawing order (the last one is top-most). The layout must be current.
std::vector<DrawItem> CollectDrawList(Canvas& canvas);

}  // namespace engine::ui

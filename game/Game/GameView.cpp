/*
 * Converts screen pixels to world units with one camera reference and half-height shared by all
 * callers. Until SetOrthographicSize is called, the view is centred on the origin with a
 * half-height of 5.
 */
#include "game/Game/GameView.h"

#include "engine/input/Input.h"

namespace {
engine::Ref<engine::Object> camera;
float halfHeight = 5;
}  // namespace

void GameView::SetOrthographicSize(engine::Object& cam, float size) {
    camera = engine::Ref<engine::Object>(&cam);
    halfHeight = size;
}

float GameView::orthographicSize() {
    return halfHeight;
}

engine::Vec2 GameView::ScreenToWorld(engine::Vec2 screen) {
    float w = static_cast<float>(engine::Input::screenWidth());
    float h = static_cast<float>(engine::Input::screenHeight());
    engine::Vec2 centre = camera ? camera->transform().position().xy() : engine::Vec2{};
    // Without a screen size there is no scale, and a zero height would divide by zero.
    if (!(w > 0) || !(h > 0)) return centre;
    float unitsPerPixel = 2 * halfHeight / h;
    // With a half-height of 5 and 1000 pixels of height, a pixel is 0.01 units, so row 0 lies 5
    // units above the centre.
    return {centre.x + (screen.x - w / 2) * unitsPerPixel, centre.y - (screen.y - h / 2) * unitsPerPixel};
}

bool GameView::PointerOverUi() {
    return false;
}

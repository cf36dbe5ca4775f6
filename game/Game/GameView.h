#pragma once
// Where the game's camera looks: screen pixels (top-left origin, y down) to world units (y up), through the
// camera object that CameraController sits on.
#include "engine/core/Math.h"
#include "engine/object/Object.h"

class GameView {
public:
    static void SetOrthographicSize(engine::Object& camera, float halfHeight);
    static float orthographicSize();
    // The world point under a screen point (pixels of the input's screen).
    static engine::Vec2 ScreenToWorld(engine::Vec2 screen);
    // Whether the pointer is over a UI element.
    static bool PointerOverUi();
};

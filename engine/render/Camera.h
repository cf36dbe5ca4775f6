#pragma once
// The orthographic camera of a 2D scene. It looks down the depth axis from its position; `orthographicSize`
// is half the visible height in world units, and the visible width follows the screen's aspect.
// Screen points are pixels of the current screen (Application::screenWidth/Height, which follows the window),
// origin top-left, y down; the z of a screen point is the distance in front of the camera.
#include <vector>

#include "engine/core/Math.h"
#include "engine/object/Component.h"
#include "engine/render/Affine2D.h"
#include "engine/serialize/Fields.h"

namespace engine {

struct Ray {
    Vec3 origin;
    Vec3 direction;
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
public:
    static constexpr float kDefaultOrthographicSize = 5;

    float orthographicSize = kDefaultOrthographicSize;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    // The scene's main camera (what Camera::main() prefers).
    bool isMain = false;

    static void Describe(Fields<Camera>& f) {
        f.Add("orthographicSize", &Camera::orthographicSize)
            .Add("backgroundColor", &Camera::backgroundColor)
            .Add("isMain", &Camera::isMain);
    }

    // The first enabled camera marked main on an active object, else the first enabled camera; nullptr when
    // there is none.
    static Camera* main();
    static std::vector<Camera*> allCameras();

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;
    // Screen pixels per world unit.
    float pixelsPerUnit() const;
    // Half-height in use: `orthographicSize`, or the default when that is not a positive number.
    float effectiveOrthographicSize() const;

    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    // The ray through a screen point: it starts on the camera's plane at the world point under the pixel and
    // runs along +z.
    Ray ScreenPointToRay(Vec2 screen) const;

    // World xy to screen pixels, and back.
    Affine2D WorldToScreenMatrix() const;
    Affine2D ScreenToWorldMatrix() const { return WorldToScreenMatrix().Inverse(); }
};

}  // namespace engine

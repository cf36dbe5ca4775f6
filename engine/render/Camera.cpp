/*
 * Maps between world units and window pixels for a 2D view, and picks the camera to view through.
 * Both point conversions go through WorldToScreenMatrix, one of them by its inverse, so a change
 * to that matrix keeps them consistent. Nothing is cached: size, position and rotation are read on
 * each call.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include "engine/core/Screen.h"
#include "engine/object/Object.h"

namespace engine {

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (Camera* c : FindObjectsOfType<Camera>())
        if (c->isActiveAndEnabled()) out.push_back(c);
    return out;
}

Camera* Camera::main() {
    auto cams = allCameras();
    for (Camera* c : cams)
        if (c->isMain) return c;
    return cams.empty() ? nullptr : cams.front();
}

int Camera::pixelWidth() const {
    return Screen::width();
}
int Camera::pixelHeight() const {
    return Screen::height();
}
float Camera::aspect() const {
    int h = pixelHeight();
    return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.0f;
}

// The negated test also catches NaN, which fails every comparison.
float Camera::effectiveOrthographicSize() const {
    // A zero, negative or NaN half-height would turn every point into NaN or infinity.
    if (!(orthographicSize > 1e-6f) || !std::isfinite(orthographicSize)) return kDefaultOrthographicSize;
    return orthographicSize;
}

float Camera::pixelsPerUnit() const {
    // At least one pixel of height keeps the scale above zero, so the matrix can still be inverted
    // when the window has no height.
    return static_cast<float>(std::max(1, pixelHeight())) / (2 * effectiveOrthographicSize());
}

Affine2D Camera::WorldToScreenMatrix() const {
    float ppu = pixelsPerUnit();
    Vec3 p = transform().position();
    float w = static_cast<float>(pixelWidth()), h = static_cast<float>(pixelHeight());
    // Applied right to left: move the camera to the origin, undo its rotation, scale with y
    // flipped, then centre. On an 800x600 screen with size 5 there are 60 pixels per unit, so an
    // unrotated camera at the origin puts (1, 1) at (460, 240).
    return Affine2D::Translation({w / 2, h / 2}) * Affine2D::Scale({ppu, -ppu}) *
           Affine2D::Rotation(-transform().rotation()) * Affine2D::Translation({-p.x, -p.y});
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    Vec2 s = WorldToScreenMatrix().Apply(world.xy());
    return {s.x, s.y, world.z - transform().position().z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    Vec2 w = ScreenToWorldMatrix().Apply(screen.xy());
    return {w.x, w.y, transform().position().z + screen.z};
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
    Vec3 origin = ScreenToWorldPoint({screen.x, screen.y, 0});
    return {origin, {0, 0, 1}};
}

}  // namespace engine

#include "engine/render/Affine2D.h"

#include "engine/object/Transform.h"

namespace engine {

Affine2D Affine2D::LocalToWorld(const Transform& t) {
    Affine2D m;
    for (const Transform* p = &t; p != nullptr; p = p->parent()) {
        Vec3 e = p->localEulerAngles();
        Vec3 s = p->localScale();
        // Turns apply z, then x, then y; the xy block of that rotation is [[cy, sy*sx], [0, cx]] * Rz.
        float rx = e.x * kDeg2Rad, ry = e.y * kDeg2Rad;
        float cx = std::cos(rx), sx = std::sin(rx), cy = std::cos(ry), sy = std::sin(ry);
        Affine2D tilt{cy, 0, sy * sx, cx, 0, 0};
        Affine2D local = Translation(p->localPosition().xy()) * tilt * Rotation(e.z) * Scale({s.x, s.y});
        m = local * m;
    }
    return m;
}

}  // namespace engine

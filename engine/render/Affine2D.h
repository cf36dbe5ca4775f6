#pragma once
// A 2D affine map: p' = (a*x + c*y + tx, b*x + d*y + ty). Used to place pictures and lines on screen.
#include <cmath>

#include "engine/core/Math.h"

namespace engine {

class Transform;

struct Affine2D {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vec2 ApplyLinear(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    float Determinant() const { return a * d - b * c; }
    // this after `o`: (this * o)(p) = this(o(p)).
    Affine2D operator*(const Affine2D& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    // The identity for a map that cannot be inverted.
    Affine2D Inverse() const {
        float det = Determinant();
        if (!(std::fabs(det) > 1e-12f)) return {};
        float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
    bool Finite() const {
        return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d) &&
               std::isfinite(tx) && std::isfinite(ty);
    }

    static Affine2D Translation(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static Affine2D Rotation(float degreesCCW) {
        float r = degreesCCW * kDeg2Rad, cs = std::cos(r), sn = std::sin(r);
        return {cs, sn, -sn, cs, 0, 0};
    }
    static Affine2D Scale(Vec2 s) { return {s.x, 0, 0, s.y, 0, 0}; }

    // Local space of `t` to world space as an orthographic camera looking down the depth axis sees it: unlike
    // Transform::TransformPoint this also shows turns about x and y (a turn of 180 about y mirrors, a turn of
    // 90 leaves an edge).
    static Affine2D LocalToWorld(const Transform& t);
};

}  // namespace engine

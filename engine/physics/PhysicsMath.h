#pragma once
// Conversions between engine values and Box2D's (same units; angles differ: degrees here, radians there).
#include <box2d/box2d.h>

#include <cmath>

#include "engine/core/Math.h"

namespace engine::physics {

inline b2Vec2 B(Vec2 v) {
    return {v.x, v.y};
}
inline Vec2 V(b2Vec2 v) {
    return {v.x, v.y};
}
inline bool Finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}
inline bool Finite(float f) {
    return std::isfinite(f);
}

// A body-space point from a world point, given the body's world pose (position, degrees).
inline Vec2 ToBodySpace(Vec2 world, Vec2 bodyPosition, float bodyDegrees) {
    return (world - bodyPosition).Rotated(-bodyDegrees);
}

}  // namespace engine::physics

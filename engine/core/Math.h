/*
 * Provides plain value types for vectors, colours and rectangles, plus helpers for angles and for
 * converting floating point to int. Operators and functions return new values, and only the
 * compound assignments and the writable At change an object in place. Angles are taken in degrees
 * and converted to radians just before the trigonometry. The Lerp functions do not clamp t, so
 * values outside 0 to 1 extrapolate.
 */
#pragma once
// Small value types in world units and degrees.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    // Compares exactly, with no tolerance, so results of different calculations may differ in the
    // last bits.
    constexpr bool operator==(const Vec2&) const = default;
    // A coordinate by axis number, 0 for x and 1 for y, for code that treats both axes alike.
    constexpr float& At(int axis) & { return axis == 0 ? x : y; }
    // Const objects and temporaries get a copy here, so no reference to a dying temporary can
    // escape.
    constexpr float At(int axis) const& { return axis == 0 ? x : y; }
    float Length() const { return std::sqrt(x * x + y * y); }
    // Saves the square root; compare it with a squared distance.
    constexpr float SqrLength() const { return x * x + y * y; }
    Vec2 Normalized() const {
        float l = Length();
        // A vector of almost no length gives zero instead of a division by zero. {3, 4} has length
        // 5 and gives {0.6, 0.8}.
        return l > 1e-9f ? Vec2{x / l, y / l} : Vec2{};
    }
    static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
    static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    // Positive when b lies counter-clockwise from a: {1, 0} and {0, 1} give 1, and swapping them
    // gives -1.
    static constexpr float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
    static constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
    // Rotates by `degrees` counter-clockwise.
    Vec2 Rotated(float degrees) const {
        // {1, 0} turned by 90 degrees comes out as about {0, 1}, with a tiny rounding error in x.
        float c = std::cos(degrees * kDeg2Rad), s = std::sin(degrees * kDeg2Rad);
        return {c * x - s * y, s * x + c * y};
    }
};
constexpr Vec2 operator*(float s, Vec2 v) {
    return v * s;
}

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Being implicit, it lets a Vec2 go wherever a Vec3 is expected; the way back is the explicit
    // xy(), which drops z.
    constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}  // NOLINT: a 2D point is a 3D point at z 0
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr bool operator==(const Vec3&) const = default;
    constexpr Vec2 xy() const { return {x, y}; }
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
    static constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
    static constexpr Vec3 One() { return {1, 1, 1}; }
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color Lerp(Color x, Color y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    // "#RRGGBB" or "#RRGGBBAA"; a bad text gives white.
    static Color FromHex(const char* hex);
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    // All four edges count as inside, so a point on the shared edge of two touching rectangles is
    // in both. A negative width or height contains nothing.
    constexpr bool Contains(Vec2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
};

// Wraps an angle into (-180, 180].
inline float WrapAngle(float degrees) {
    // fmod keeps the sign and leaves a value strictly between -360 and 360, so one correction is
    // enough: 270 becomes -90, and -180 becomes 180.
    float a = std::fmod(degrees, 360.0f);
    if (a > 180.0f) a -= 360.0f;
    if (a <= -180.0f) a += 360.0f;
    return a;
}

// Float to int that never hits undefined behaviour: NaN gives 0, out of range clamps.
inline int SafeToInt(double v) {
    if (std::isnan(v)) return 0;
    // The limits are tested while the value is still a double, as casting one that doesn't fit is
    // undefined. The cast itself cuts towards zero, so -2.7 gives -2.
    if (v >= 2147483647.0) return 2147483647;
    // Written as a subtraction because 2147483648 does not fit in an int literal.
    if (v <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(v);
}
inline int SafeRoundToInt(double v) {
    // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
    return SafeToInt(std::isnan(v) ? 0.0 : std::round(v));
}

}  // namespace engine

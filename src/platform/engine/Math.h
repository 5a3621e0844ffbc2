#pragma once
// Small vector and rectangle types. World space: 1 unit = 1 tile, y grows up.
// UI space: virtual-screen pixels, y grows down.
#include <cmath>

namespace tz {

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
  Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
  constexpr bool operator==(const Vec2&) const = default;
  float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  constexpr bool operator==(const Vec3&) const = default;
  constexpr Vec2 xy() const { return {x, y}; }
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
};

constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

// Rotates v by `degrees` about the z axis (the screen normal).
inline Vec3 RotateZ(Vec3 v, float degrees) {
  // Unrotated parents are the common case (pools, holders): no sine needed.
  // Non-finite coordinates take the full product so they come out the same.
  if (degrees == 0 && std::isfinite(v.x) && std::isfinite(v.y)) return v;
  float c = std::cos(degrees * kDegToRad), s = std::sin(degrees * kDegToRad);
  return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

// Rotation from Euler angles in degrees applied z, then x, then y (about the
// fixed axes), as used for spread directions.
Vec3 RotateEuler(Vec3 v, Vec3 eulerDegrees);

// Axis-aligned rectangle by its min corner and size.
struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
  constexpr float MinX() const { return x; }
  constexpr float MinY() const { return y; }
  constexpr float MaxX() const { return x + w; }
  constexpr float MaxY() const { return y + h; }
  constexpr bool Overlaps(const Rect& o) const {
    return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
  }
  constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
  static constexpr Rect FromCenter(Vec2 c, Vec2 size) {
    return {c.x - size.x * 0.5f, c.y - size.y * 0.5f, size.x, size.y};
  }
};

inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline float MoveTowards(float v, float target, float maxDelta) {
  if (std::fabs(target - v) <= maxDelta) return target;
  return v + (target > v ? maxDelta : -maxDelta);
}
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace tz

/*
 * Turns a vector by three successive plane rotations, each working on the last result, so their
 * order matters.
 */
#include "platform/engine/Math.h"

namespace tz {

Vec3 RotateEuler(Vec3 v, Vec3 e) {
  auto rot = [](float& a, float& b, float deg) {
    float c = std::cos(deg * kDegToRad), s = std::sin(deg * kDegToRad);
    float na = a * c - b * s, nb = a * s + b * c;
    a = na;
    b = nb;
  };
  // z, then x, then y.
  rot(v.x, v.y, e.z);
  rot(v.y, v.z, e.x);
  rot(v.z, v.x, e.y);
  return v;
}

}  // namespace tz

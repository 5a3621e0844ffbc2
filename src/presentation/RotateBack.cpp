/*
 * Wraps the watched yaw into one turn each frame and logs on an exact match: 540 counts, 179.9
 * doesn't.
 */
#include "presentation/RotateBack.h"

#include <cmath>

#include "platform/engine/Log.h"

float RotateBack::NormalizedDegrees(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d < 0) d += 360.0f;
  return d;
}

void RotateBack::Update() {
  tz::GameObject* obj = _rotateObj.Get();
  if (!obj) return;
  if (NormalizedDegrees(obj->eulerAngles().y) == 180.0f) tz::Debug::Log("hi");
}

#pragma once
// Debug watcher: writes "hi" every frame the watched object's yaw reads 180
// degrees (angles read in 0..360, so a yaw of -180 reads 180 too).
#include "platform/engine/Engine.h"

class RotateBack : public tz::Component {
 public:
  tz::Ref<tz::GameObject> _rotateObj;  // scene
  tz::Ref<tz::Component> _autoRot;     // the framework's auto-rotation (scene, unused)
  void Update() override;

  // An angle in degrees brought into [0, 360).
  static float NormalizedDegrees(float degrees);
};

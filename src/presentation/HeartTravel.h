#pragma once
// Carries the heart from where it spawns to the finish object: an eased
// glide of `_duration` seconds with a gentle vertical bob that fades out on
// arrival, so the heart lands exactly on the finish, whose trigger then
// detects it. After arriving it stays on the finish.
#include "platform/engine/Engine.h"

class HeartTravel : public tz::Component {
 public:
  tz::Ref<tz::GameObject> _target;  // the finish object
  float _duration = 2.0f;           // seconds of travel
  float _bobHeight = 0.25f;         // world units
  float _bobFrequency = 1.5f;       // bobs per second

  void Start() override;
  void Update() override;
  bool Arrived() const { return _arrived; }
  // Fraction of the way done, 0..1.
  float Progress() const;

 private:
  tz::Vec3 _from{};
  float _elapsed = 0;
  bool _started = false;
  bool _arrived = false;
  bool _reportedNoTarget = false;
};

#pragma once
// A decoration that follows a bone of the character's rig: when it starts
// with `_isChild`, its object moves under `_hueso`, keeping its world place.
#include "platform/engine/Engine.h"

class HuesoPos : public tz::Component {
 public:
  tz::Ref<tz::GameObject> _hueso;  // scene
  bool _isChild = false;           // scene
  void Start() override;
};

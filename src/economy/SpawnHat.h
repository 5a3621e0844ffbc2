#pragma once
// Puts the worn hat ("HatId") on a character when it starts: a copy of the
// hat's template spawned as a child of `_father` (the head holder). A saved id
// that names no hat falls back to hat 0 with one log line.
#include <vector>

#include "platform/engine/Engine.h"

class SpawnHat : public tz::Component {
 public:
  std::vector<tz::Prefab> _hats;  // one template per hat index
  int _idHat = 0;
  tz::Ref<tz::GameObject> _father;

  void Start() override;
};

// A marker with no behaviour.
class SkinColor : public tz::Component {};

#pragma once
// Gives experience for a defeated monster and, with DropAndExp, drops its
// items: a copy of every template of `_drops`, in order, at this object's
// position with no rotation.
#include <vector>

#include "platform/engine/Engine.h"

class MobExperiencia : public tz::Component {
 public:
  float _cantidadExp = 0;
  std::vector<tz::Prefab> _drops;
  tz::Vec2 _newPosition{0, 0};  // kept for the scenes, not read

  MobExperiencia();
  void DarExp();
  void DropAndExp();
};

#pragma once
// Gives experience for a defeated monster (DarExp, bound in the scene to the
// monster's death); the character also counts the kill.
#include "platform/engine/Engine.h"

class MobExp : public tz::Component {
 public:
  float _cantidadExp = 0;

  MobExp();
  void DarExp();
};

#pragma once
// On the candy: its pick event counts one candy on the level's Halloween event.
#include "platform/engine/Engine.h"

class DulcePick : public tz::Component {
 public:
  DulcePick();
  void DulceObtenido();
};

#pragma once
// Placeholder behaviour kept on the candy spawner objects; it does nothing.
#include "platform/engine/Engine.h"

class CandySpawn : public tz::Component {
 public:
  void Start() override {}
  void Update() override {}
};

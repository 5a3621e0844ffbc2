#pragma once
// Spawns the sweetheart at the finish when its scene starts: a copy of the
// first template at `_father`, turned to yaw 170, as `_father`'s child.
#include <vector>

#include "platform/engine/Engine.h"

class PrinSpawn : public tz::Component {
 public:
  std::vector<tz::Prefab> _principes;  // only the first is used (scene)
  tz::Ref<tz::GameObject> _father;     // scene
  void Start() override;
};

#pragma once
// A second sweetheart spawner kept by the scenes; it spawns nothing.
#include <vector>

#include "platform/engine/Engine.h"

class LoverSpawn : public tz::Component {
 public:
  std::vector<tz::Prefab> _theBoyfriends;  // scene, unused
  tz::Ref<tz::GameObject> _fatherSpawn;    // scene, unused
};

#pragma once
// The contents of an opened chest: SoltarItem drops a copy of every template
// of `_drops`, in order, at this object's position with no rotation, and
// counts the chest as collected when it is a free ("gratis") one.
#include <string>
#include <vector>

#include "platform/engine/Engine.h"

class SpawnDrops : public tz::Component {
 public:
  static constexpr const char* kGratis = "gratis";

  std::string _tipoCofre = kGratis;
  std::vector<tz::Prefab> _drops;
  tz::Vec2 _newPosition{0, 0};  // kept for the scenes, not read

  SpawnDrops();
  void SoltarItem();
};

// Spawns every template of `drops`, in order, at `at` with no rotation; a
// missing template is a log line naming `owner` and is skipped.
void SoltarDrops(tz::Engine& engine, const std::vector<tz::Prefab>& drops, tz::Vec3 at, const char* owner);

#pragma once
// Scene glue of the menus: when its scene starts, the lives keeper goes back
// to its starting lives, so every run launched from the menu begins fresh.
// A menu scene includes it with one line:
//   e.CreateObject("GetPath")->AddComponent<GetPath>();
#include "platform/engine/Engine.h"

class GetPath : public tz::Component {
 public:
  tz::Ref<tz::Component> _mmPath;  // the menu's path-movement component (scene); not read
  void Start() override;
};

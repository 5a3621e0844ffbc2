#pragma once
// Starts a moving platform on request (PlataformaDoIt, bound in the scene);
// the A key does the same (a debug shortcut).
#include <string>

#include "platform/engine/Engine.h"
#include "platform/framework/MovingPlatform.h"

class PlataformaBehavior : public tz::Component {
 public:
  tz::Ref<tz::MovingPlatform> _movingPlatform;
  std::string _comportamiento;  // kept for the scenes, not read

  PlataformaBehavior();
  void Update() override;
  void PlataformaDoIt();
};

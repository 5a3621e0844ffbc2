#pragma once
// On the witch: finds the level's Halloween event among her parents when she
// starts. Her points are walked but not used yet; every frame does nothing.
#include <vector>

#include "platform/engine/Engine.h"

class EventoHalloween;

class BrujaMove : public tz::Component {
 public:
  tz::Ref<EventoHalloween> _eventoHall;
  std::vector<tz::Ref<tz::GameObject>> _posiciones;  // scene

  void Start() override;
  void Update() override {}
  void ObtenerPosiciones();
};

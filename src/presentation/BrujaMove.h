#pragma once
// On the witch: finds the level's Halloween event among her parents when she
// starts. Her routine's steps reach her through Disparar (a slow shot at the
// player) and SiguientePosicion (off to the next of her points, in turn).
#include <vector>

#include "platform/engine/Engine.h"

class EventoHalloween;

class BrujaMove : public tz::Component {
 public:
  tz::Ref<EventoHalloween> _eventoHall;
  std::vector<tz::Ref<tz::GameObject>> _posiciones;  // scene
  tz::Prefab _disparo;        // her shot; none: she does not shoot
  float _velocidadDisparo = 3;  // units per second

  void Start() override;
  void Update() override {}
  void ObtenerPosiciones();
  // Sends a copy of _disparo from her position toward the player.
  void Disparar();
  // Sends her (her WitchFlight, when she has one) to the next point of
  // _posiciones, wrapping around; with no points she stays.
  void SiguientePosicion();

 private:
  size_t _siguiente = 0;
};

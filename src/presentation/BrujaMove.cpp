/*
 * Lets the witch shoot at the player and move between her points. Both steps happen only when
 * called, since Update is empty: Disparar spawns a shot and sets its velocity, and
 * SiguientePosicion gives her WitchFlight a destination and advances the index.
 */
#include "presentation/BrujaMove.h"

#include <cmath>

#include "core/Personaje.h"
#include "platform/engine/Log.h"
#include "presentation/EventoHalloween.h"
#include "presentation/HalloweenCreatures.h"

void BrujaMove::Start() {
  _eventoHall = gameObject()->GetComponentInParent<EventoHalloween>();
  if (!_eventoHall) tz::Debug::Log("BrujaMove: no EventoHalloween among the witch's parents");
}

void BrujaMove::ObtenerPosiciones() {
  for (const tz::Ref<tz::GameObject>& p : _posiciones) (void)p;
}

void BrujaMove::Disparar() {
  if (!_disparo) return;
  Personaje* target = Personaje::_instance.Get();
  if (!target) return;
  const tz::Vec3 from = gameObject()->position();
  // Aimed at the middle of the character's body.
  tz::Vec3 d = target->gameObject()->position() + tz::Vec3(0, 0.7f, 0) - from;
  const float len = std::sqrt(d.x * d.x + d.y * d.y);
  // An offset of (3, 4) has length 5 and becomes (0.6, 0.8). At 0.01 or less the shot goes
  // straight down, which avoids dividing by zero.
  d = len > 0.01f ? d * (1 / len) : tz::Vec3(0, -1, 0);
  tz::GameObject* shot = engine().Instantiate(_disparo, from);
  if (!shot) return;
  if (auto* s = shot->GetComponent<WitchShot>()) s->velocity = d * _velocidadDisparo;
}

void BrujaMove::SiguientePosicion() {
  if (_posiciones.empty()) return;
  // One full turn at most, so a list whose points are all gone ends the search.
  for (size_t tries = 0; tries < _posiciones.size(); ++tries) {
    tz::GameObject* p = _posiciones[_siguiente].Get();
    _siguiente = (_siguiente + 1) % _posiciones.size();
    if (!p || p->IsDestroyed()) continue;
    if (auto* f = gameObject()->GetComponent<WitchFlight>()) f->destination = p->position();
    return;
  }
}

#include "presentation/BrujaMove.h"

#include "platform/engine/Log.h"
#include "presentation/EventoHalloween.h"

void BrujaMove::Start() {
  _eventoHall = gameObject()->GetComponentInParent<EventoHalloween>();
  if (!_eventoHall) tz::Debug::Log("BrujaMove: no EventoHalloween among the witch's parents");
}

void BrujaMove::ObtenerPosiciones() {
  for (const tz::Ref<tz::GameObject>& p : _posiciones) (void)p;
}

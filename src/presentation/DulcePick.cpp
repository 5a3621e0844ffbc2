/*
 * Adds one candy through SatAdd to the registered Halloween event's counter when "DulceObtenido"
 * fires; with no event registered it logs and counts nothing.
 */
#include "presentation/DulcePick.h"

#include "core/ProfileKeys.h"
#include "platform/engine/Log.h"
#include "presentation/EventoHalloween.h"

DulcePick::DulcePick() { Bind<&DulcePick::DulceObtenido>("DulceObtenido"); }

void DulcePick::DulceObtenido() {
  EventoHalloween* e = EventoHalloween::_instance.Get();
  if (!e) {
    tz::Debug::Log("DulcePick: no Halloween event registered");
    return;
  }
  e->_candyCounter = SatAdd(e->_candyCounter, 1);
}

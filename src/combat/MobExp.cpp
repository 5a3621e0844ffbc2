/*
 * Passes _cantidadExp to the current Personaje when DarExp is called, directly or by its bound
 * name.
 */
#include "combat/MobExp.h"

#include "core/Personaje.h"
#include "platform/engine/Log.h"

MobExp::MobExp() { Bind<&MobExp::DarExp>("DarExp"); }

void MobExp::DarExp() {
  if (Personaje* p = Personaje::_instance.Get()) p->ObtuvoExperiencia(_cantidadExp);
  else tz::Debug::Log("MobExp: no Personaje to give experience to");
}

/*
 * Rewards a kill: DropAndExp pays the experience first and then creates the drops, which appear
 * even when no Personaje was there to be paid.
 */
#include "combat/MobExperiencia.h"

#include <string>

#include "core/Personaje.h"
#include "platform/engine/Log.h"

MobExperiencia::MobExperiencia() {
  Bind<&MobExperiencia::DarExp>("DarExp");
  Bind<&MobExperiencia::DropAndExp>("DropAndExp");
}

void MobExperiencia::DarExp() {
  if (Personaje* p = Personaje::_instance.Get()) p->ObtuvoExperiencia(_cantidadExp);
  else tz::Debug::Log("MobExperiencia: no Personaje to give experience to");
}

void MobExperiencia::DropAndExp() {
  DarExp();
  const tz::Vec3 at = gameObject()->position();
  for (size_t i = 0; i < _drops.size(); ++i) {
    // An empty entry costs only itself: its index is logged and the later drops still appear.
    if (!_drops[i]) {
      tz::Debug::Log("MobExperiencia: drop " + std::to_string(i) + " has no template");
      continue;
    }
    engine().Instantiate(_drops[i], at);
  }
}

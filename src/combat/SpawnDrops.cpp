/*
 * Instantiates a list of templates at one point and reports free chests to TheManager. The loop is
 * a free function, so it works without a SpawnDrops component.
 */
#include "combat/SpawnDrops.h"

#include <string>

#include "core/TheManager.h"
#include "platform/engine/Log.h"

void SoltarDrops(tz::Engine& engine, const std::vector<tz::Prefab>& drops, tz::Vec3 at, const char* owner) {
  for (size_t i = 0; i < drops.size(); ++i) {
    if (!drops[i]) {
      tz::Debug::Log(std::string(owner) + ": drop " + std::to_string(i) + " has no template");
      continue;
    }
    engine.Instantiate(drops[i], at);
  }
}

SpawnDrops::SpawnDrops() { Bind<&SpawnDrops::SoltarItem>("SoltarItem"); }

void SpawnDrops::SoltarItem() {
  SoltarDrops(engine(), _drops, gameObject()->position(), "SpawnDrops");
  // The contents are already spawned here, so a chest of another type still drops everything and
  // only skips the count.
  if (_tipoCofre != kGratis) return;
  if (TheManager* m = TheManager::_instance.Get()) m->ActualizarCofres(1);
  else tz::Debug::Log("SpawnDrops: no TheManager to count the chest");
}

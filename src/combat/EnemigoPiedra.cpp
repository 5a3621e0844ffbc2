#include "combat/EnemigoPiedra.h"

#include <string>

#include "core/Personaje.h"
#include "platform/engine/Log.h"

EnemigoPiedra::EnemigoPiedra() {
  Bind<&EnemigoPiedra::SpawnearSpikeRight>("SpawnearSpikeRight");
  Bind<&EnemigoPiedra::SpawnearSpikeLeft>("SpawnearSpikeLeft");
  Bind<&EnemigoPiedra::PrepareSpike>("PrepareSpike");
}

void EnemigoPiedra::Update() {
  if (engine().input().GetKeyDown("Space")) SpawnearSpikeRight();
}

void EnemigoPiedra::Spawn(const tz::Prefab& spike, const char* which) {
  Personaje* p = Personaje::_instance.Get();
  if (!p) {
    tz::Debug::Log(std::string("EnemigoPiedra: no Personaje to drop the ") + which + " spike on");
    return;
  }
  if (!spike) {
    tz::Debug::Log(std::string("EnemigoPiedra: no ") + which + " spike template");
    return;
  }
  engine().Instantiate(spike, tz::Vec3{p->gameObject()->position().x, _yValue, 0});
}

void EnemigoPiedra::SpawnearSpikeRight() { Spawn(_spikeRight, "right"); }

// The same drop as SpawnearSpikeRight, with the left template when the scene
// gives one (the right one otherwise), so a scene with only one spike works.
void EnemigoPiedra::SpawnearSpikeLeft() {
  if (_spikeLeft) Spawn(_spikeLeft, "left");
  else Spawn(_spikeRight, "right");
}

void EnemigoPiedra::PrepareSpike() {
  tz::Debug::Log("disparo");
  Invoke("SpawnearSpikeLeft", 1.0f);
}

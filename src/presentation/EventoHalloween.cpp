#include "presentation/EventoHalloween.h"

#include "core/ProfileKeys.h"
#include "platform/engine/Log.h"
#include "presentation/BrujaMove.h"

using tz::Debug;

EventoHalloween::EventoHalloween() {
  Bind<&EventoHalloween::SpawnGhost>("SpawnGhost");
  Bind<&EventoHalloween::SpawnCandy>("SpawnCandy");
  Bind<&EventoHalloween::SpawnBruja>("SpawnBruja");
  Bind<&EventoHalloween::EmpezarBruja>("Bruja");
  Bind<&EventoHalloween::Shoot>("Shoot");
  Bind<&EventoHalloween::RePosicion>("RePosicion");
  Bind<&EventoHalloween::SaveCandy>("SaveCandy");
  Bind<&EventoHalloween::DestruirFantasma>("DestruirFantasma");
}

void EventoHalloween::Start() {
  _candyCanAppear = kCandyEstado.Get(_candyLevel);
  if (!_instance) _instance = this;
  // Only the exact "yes" keeps the hunt on; "si" or anything else is off.
  if (_candyCanAppear == kYes) SpawnGhost();
}

namespace {

// The live scene object behind a reference, or nullptr when it is gone or
// already marked for destruction.
tz::GameObject* Live(const tz::Ref<tz::GameObject>& ref) {
  tz::GameObject* o = ref.Get();
  return (o && !o->IsDestroyed()) ? o : nullptr;
}

// Spawns a template at an anchor as its child, with no rotation. Returns
// false (after a log line) when the template or the anchor is missing.
bool SpawnAt(tz::Engine& engine, const tz::Prefab& prefab, tz::GameObject* anchor, const char* what) {
  if (!prefab || !anchor) {
    Debug::Log(std::string("EventoHalloween: cannot spawn the ") + what +
               (prefab ? ": its position is missing" : ": its template is missing"));
    return false;
  }
  return engine.Instantiate(prefab, anchor->position(), {}, anchor) != nullptr;
}

}  // namespace

void EventoHalloween::SpawnGhost() {
  const bool ghost = SpawnAt(engine(), _ghost, Live(_spawnPos), "ghost");
  SpawnCandy();
  if (ghost) Debug::Log("spawn de ghost)");
}

void EventoHalloween::SpawnCandy() { SpawnAt(engine(), _candy, Live(_candyPos), "candy"); }

void EventoHalloween::SpawnBruja() {
  Debug::Log("bruja creada)");
  SpawnAt(engine(), _bruja, Live(_padre), "witch");
}

tz::Routine EventoHalloween::Bruja() {
  for (;;) {
    Shoot();
    co_await tz::WaitSeconds(0.5);
    RePosicion();
    co_await tz::WaitSeconds(2);
  }
}

void EventoHalloween::EmpezarBruja() { StartRoutine(Bruja()); }

void EventoHalloween::ForEachBruja(const std::function<void(BrujaMove&)>& fn) {
  tz::GameObject* padre = Live(_padre);
  if (!padre) return;
  // Copied first: a step may spawn or destroy objects.
  std::vector<tz::Ref<BrujaMove>> brujas;
  for (tz::GameObject* c : padre->children())
    if (!c->IsDestroyed())
      if (auto* b = c->GetComponent<BrujaMove>()) brujas.emplace_back(b);
  for (auto& b : brujas)
    if (BrujaMove* m = b.Get()) fn(*m);
}

void EventoHalloween::Shoot() {
  Debug::Log("disparo)");
  ForEachBruja([](BrujaMove& b) { b.Disparar(); });
}

void EventoHalloween::RePosicion() {
  Debug::Log("cambio posicion)");
  ForEachBruja([](BrujaMove& b) { b.SiguientePosicion(); });
}

void EventoHalloween::SaveCandy() {
  _candyCanAppear = std::string(kNo);
  const int total = kTotalCandy.Get();
  kCandyEstado.Set(_candyLevel, kNo);
  kTotalCandy.Set(SatAdd(total, _candyCounter));
  // Saved candies are on disk before the hunt shows them gone.
  tz::PlayerPrefs::CommitSoon();
  DestruirFantasma();
}

void EventoHalloween::DestruirFantasma() {
  tz::GameObject* spawn = Live(_spawnPos);
  if (!spawn) {
    Debug::Log("EventoHalloween: no ghost left to destroy");
    return;
  }
  engine().Destroy(spawn);
  _spawnPos.Reset();
}

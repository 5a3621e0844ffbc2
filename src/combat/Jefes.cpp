/*
 * Carries a boss fight from the zone's trigger to the saved defeat. The zone reads the saved state
 * and spawns either a boss or a portal; the wake-up area then reaches that boss through
 * BossCode::_instance and plays its wake feedback. The boss can be hurt only after PlayBossMusic
 * clears its invulnerability, and BossDerrotado writes the state that the zone reads on a later
 * contact.
 */
#include "combat/Jefes.h"

#include "core/ProfileKeys.h"
#include "core/GameSignals.h"
#include "platform/engine/Log.h"
#include "platform/engine/Physics2D.h"
#include "platform/fx/Tween.h"

using tz::Debug;

namespace {

// Accepts a null collider or one without an object, so the trigger handlers can pass on what they
// receive unchecked.
bool IsPlayer(const tz::Collider2D* other) {
  return other && other->gameObject() && other->gameObject()->CompareTag("Player");
}

// Spawns `prefab` at the anchor, with no rotation, as the anchor's child. With
// no anchor it spawns at `fallback` with no parent (and says so).
tz::GameObject* SpawnAtAnchor(tz::Engine& engine, const tz::Prefab& prefab, tz::GameObject* anchor,
                              tz::Vec3 fallback, const char* owner, const char* what) {
  // The null result lets ZonaBoss leave the wake-up area closed when no boss was made.
  if (!prefab) {
    Debug::Log(std::string(owner) + ": no " + what + " template");
    return nullptr;
  }
  if (!anchor) Debug::Log(std::string(owner) + ": no anchor, the " + what + " appears at " + owner);
  return engine.Instantiate(prefab, anchor ? anchor->position() : fallback, {}, anchor);
}

void SetActiveOrLog(const tz::Ref<tz::GameObject>& obj, bool active, const char* owner, const char* what) {
  if (tz::GameObject* o = obj.Get()) o->SetActive(active);
  else Debug::Log(std::string(owner) + ": no " + what);
}

}  // namespace

// --- ZonaBoss ---

void ZonaBoss::OnTriggerEnter2D(tz::Collider2D* other) {
  if (!IsPlayer(other)) return;
  const tz::Vec3 here = gameObject()->position();
  if (kBossEstado.Get(_ppId) == kAlive) {
    // The wake-up area needs a boss to wake, so it opens only once one exists.
    if (SpawnAtAnchor(engine(), _boss, _padre.Get(), here, "ZonaBoss", "boss"))
      SetActiveOrLog(_despiertaJefe, true, "ZonaBoss", "wake-up area");
  } else {
    SpawnAtAnchor(engine(), _portal, _padre.Get(), here, "ZonaBoss", "portal");
  }
  // Reached on both branches, even when a spawn failed.
  SetActiveOrLog(_activador, false, "ZonaBoss", "activator");
}

// --- DespiertaJefe ---

void DespiertaJefe::OnTriggerEnter2D(tz::Collider2D* other) {
  if (!IsPlayer(other)) return;
  if (BossCode* b = BossCode::_instance.Get()) b->DespertarBoss();
  else Debug::Log("DespiertaJefe: no boss to wake");
  // Switched off even if no boss was found, so the area does not try again on the next contact.
  gameObject()->SetActive(false);
}

// --- BossCode ---


BossCode::BossCode() {
  Bind<&BossCode::DespertarBoss>("DespertarBoss");
  Bind<&BossCode::PlayBossMusic>("PlayBossMusic");
  Bind<&BossCode::BossDerrotado>("BossDerrotado");
  Bind<&BossCode::DestruyeBoss>("DestruyeBoss");
}

// A newer boss takes over the shared reference, and the wake-up area then wakes that one.
void BossCode::Awake() { _instance = this; }

// For a boss spawned by ZonaBoss this is the zone's anchor, so the exit portal appears where the
// boss came in, not where it died. Without a parent the portal falls back to the boss's own
// position.
void BossCode::Start() { _padre = gameObject()->parent(); }

void BossCode::OnDestroy() {
  // Cleared only by its current holder; otherwise an older boss being destroyed would drop the
  // reference to a newer one.
  if (_instance.Get() == this) _instance = nullptr;
}

void BossCode::Update() {
  // Plays the feedback alone; the boss stays invulnerable.
  if (engine().input().GetKeyDown("Q")) PlayWakeFeed();
}

std::string BossCode::HealthBarName(int bossId) { return ComposeKey(kHealthBarPrefix, bossId); }

void BossCode::PlayWakeFeed() {
  if (tz::FeedbackPlayer* f = _wakeFeed.Get()) f->PlayFeedbacks();
  else Debug::Log("BossCode: no wake feedback");
}

void BossCode::DespertarBoss() { PlayWakeFeed(); }

void BossCode::PlayBossMusic() {
  engine().Get<GameSignals>().colocarTema.Emit(_tema);
  // BossPattern waits for this flag to clear before it leaves its Asleep phase.
  if (tz::Health* h = _health.Get()) h->Invulnerable = false;
  else Debug::Log("BossCode: no boss health to make vulnerable");
}

void BossCode::DestruyeBarra() {
  // Looks the bar up by name on each call, so a missing bar is simply skipped. Both BossDerrotado
  // and DestruyeBoss rely on this.
  if (tz::GameObject* bar = engine().Find(HealthBarName(_bossId))) engine().Destroy(bar);
}

void BossCode::BossDerrotado() {
  SpawnAtAnchor(engine(), _portal, _padre.Get(), gameObject()->position(), "BossCode", "portal");
  // Saved under _bossId but read by ZonaBoss under _ppId, so the two ids must be equal for a
  // beaten boss to be replaced by its portal.
  kBossEstado.Set(_bossId, kDefeated);
  tz::PlayerPrefs::CommitSoon();
  DestruyeBarra();
  Debug::Log("destruido jefe");
}

void BossCode::DestruyeBoss() {
  DestruyeBarra();
  engine().Destroy(gameObject());
}

// --- BossGlobal ---


BossGlobal::BossGlobal() { Bind<&BossGlobal::DestruyeBoss>("DestruyeBoss"); }

void BossGlobal::Start() { _instance = this; }

void BossGlobal::OnDestroy() {
  // The same guard as in BossCode: only the current holder clears the reference.
  if (_instance.Get() == this) _instance = nullptr;
}

void BossGlobal::DestruyeBoss() { engine().Destroy(gameObject()); }

// --- PuertaJefe ---

void PuertaJefe::OnTriggerEnter2D(tz::Collider2D* other) {
  if (!IsPlayer(other)) return;
  const bool abre = _openOrClose == kOpen;
  const char* tween = abre ? kTweenArriba : kTweenAbajo;
  if (tz::GameObject* anim = _dgAnim.Get()) {
    // A missing tween or animation is only logged; the closed door and activator below still
    // change.
    if (tz::TweenAnimation::RestartById(anim, tween) == 0)
      Debug::Log(std::string("PuertaJefe: no tween \"") + tween + "\" on the door animation");
  } else {
    Debug::Log("PuertaJefe: no door animation");
  }
  if (abre) {
    SetActiveOrLog(_puertaCerrada, true, "PuertaJefe", "closed door");
  } else {
    SetActiveOrLog(_puertaCerrada, false, "PuertaJefe", "closed door");
    SetActiveOrLog(_activador, true, "PuertaJefe", "activator");
  }
}

/*
 * Moves the ghost, the witch and her shots each frame and turns player contacts into event calls.
 * Contact handlers act only on the Player tag. Catching the ghost depends on the candy counter of
 * the registered EventoHalloween, while the wake area uses its own evento reference. The ghost and
 * the witch keep their path apart from the bob, which is added only when the object is placed.
 */
#include "presentation/HalloweenCreatures.h"

#include <cmath>

#include "core/Personaje.h"
#include "platform/engine/Log.h"
#include "platform/fx/FeedbackPlayer.h"
#include "presentation/DulcePick.h"
#include "presentation/EventoHalloween.h"

using tz::Vec3;

namespace {

bool IsPlayer(tz::Collider2D* other) { return other && other->gameObject()->CompareTag("Player"); }

// The player's position, or nullptr when there is no character.
const tz::GameObject* PlayerObject() {
  Personaje* p = Personaje::_instance.Get();
  return p ? p->gameObject() : nullptr;
}

void PlayFeedback(tz::GameObject* o) {
  if (auto* fx = o->GetComponent<tz::FeedbackPlayer>()) fx->PlayFeedbacks();
}

}  // namespace

bool GhostHaunt::Catchable() {
  EventoHalloween* e = EventoHalloween::_instance.Get();
  return e && e->_candyCounter > 0;
}

void GhostHaunt::Start() { _home = gameObject()->position(); }

void GhostHaunt::Update() {
  const float dt = engine().time().deltaTime;
  _t += dt;
  // Drifts to and fro around home; the player coming close pushes it away
  // (it never leaves the leash, so a player can corner it).
  float want = std::sin(_t * 0.8f) * leash * 0.5f;
  if (const tz::GameObject* p = PlayerObject()) {
    const float dx = gameObject()->position().x - p->position().x;
    const float dy = gameObject()->position().y - (p->position().y + 0.7f);
    // Squared distances are compared, so a range of 3 units means dx*dx + dy*dy < 9. Fleeing aims
    // for the full leash of 4, while idle drifting reaches only half of it, 2.
    if (dx * dx + dy * dy < fleeRange * fleeRange) want = dx >= 0 ? leash : -leash;
  }
  const float step = speed * dt;
  // Snapping when within one step stops the ghost from jittering around its goal.
  if (std::fabs(want - _offset) <= step) _offset = want;
  else _offset += want > _offset ? step : -step;
  gameObject()->SetPosition(_home + Vec3(_offset, std::sin(_t * 2.5f) * bob, 0));
  if (tz::SpriteRenderer* sr = sprite.Get()) {
    // Solid and blinking while it can be caught, see-through while it cannot.
    sr->sprite = Catchable() ? (static_cast<int>(_t * 4) % 2 ? "ghost.1" : "ghost.0") : "ghost.fade";
    sr->flipX = want < _offset;
  }
}

void GhostHaunt::OnTriggerEnter2D(tz::Collider2D* other) {
  if (!IsPlayer(other)) return;
  EventoHalloween* e = EventoHalloween::_instance.Get();
  if (!e) return;
  if (e->_candyCounter <= 0) {
    tz::Debug::Log("fantasma sin dulces");
    return;
  }
  PlayFeedback(gameObject());
  tz::Debug::Log("fantasma atrapado");
  // Saving comes last because it destroys the spawn point, and the ghost along with it when
  // parented there.
  e->SaveCandy();
}

void CandyPickup::OnTriggerEnter2D(tz::Collider2D* other) {
  // An already picked candy is inactive, so a second contact cannot count it twice.
  if (!IsPlayer(other) || !gameObject()->activeSelf()) return;
  if (auto* pick = gameObject()->GetComponent<DulcePick>()) pick->DulceObtenido();
  if (EventoHalloween* e = EventoHalloween::_instance.Get()) tz::Debug::Log("dulce " + std::to_string(e->_candyCounter));
  PlayFeedback(gameObject());
  gameObject()->SetActive(false);
}

void WitchFlight::Update() {
  const float dt = engine().time().deltaTime;
  _t += dt;
  const Vec3 d = destination - _base;
  const float len = std::sqrt(d.x * d.x + d.y * d.y);
  const float step = speed * dt;
  // Also covers a distance of zero, so the division below is never by zero. At 10 units away with
  // a step of 0.5, the witch moves 0.05 of d.
  if (len <= step) _base = destination;
  else _base = _base + d * (step / len);
  gameObject()->SetPosition(_base + Vec3(0, std::sin(_t * 3) * 0.2f, 0));
  if (tz::SpriteRenderer* sr = sprite.Get()) {
    // She faces the player.
    if (const tz::GameObject* p = PlayerObject()) sr->flipX = p->position().x < gameObject()->position().x;
  }
}

void WitchShot::Update() {
  const float dt = engine().time().deltaTime;
  _age += dt;
  if (_age >= lifetime) {
    engine().Destroy(gameObject());
    return;
  }
  gameObject()->Translate(velocity * dt);
}

void WitchShot::OnTriggerEnter2D(tz::Collider2D* other) {
  // Gone once it has hit the player (the damage itself is on touch).
  if (IsPlayer(other)) engine().Destroy(gameObject());
}

void WitchWake::OnTriggerEnter2D(tz::Collider2D* other) {
  if (_done || !IsPlayer(other)) return;
  EventoHalloween* e = evento.Get();
  if (!e) return;
  // Set only once the event is found, so a missing event leaves the area armed for a later entry.
  _done = true;
  e->SpawnBruja();
  e->EmpezarBruja();
}

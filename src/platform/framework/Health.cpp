/*
 * Damage lowers CurrentHealth, opens the invulnerability window with a delayed DamageEnabled call,
 * notifies the listeners and, at zero, either emits playerDeath or calls Kill. _dead is kept apart
 * from the health value and refuses further hits until Revive clears it. Delayed calls go by name,
 * so the constructor binds the two methods that are invoked later, and Kill and Revive cancel the
 * calls that no longer apply.
 */
#include "platform/framework/Health.h"

#include <algorithm>
#include <string>

#include "platform/engine/Log.h"
#include "platform/framework/Character.h"
#include "platform/framework/CharacterController.h"
#include "platform/engine/Haptics.h"
#include "platform/framework/DamageOnTouch.h"
#include "platform/framework/Events.h"
#include "platform/framework/Poolable.h"
#include "platform/framework/Timed.h"
#include "platform/fx/FeedbackPlayer.h"

namespace tz {

namespace {
// Listeners may add listeners: iterate over a copy.
template <class V, class... A>
void Raise(const V& list, A... args) {
  V copy = list;
  for (auto& fn : copy)
    if (fn) fn(args...);
}
}  // namespace

Health::Health() {
  Bind<&Health::DamageEnabled>("DamageEnabled");
  Bind<&Health::DestroyObject>("DestroyObject");
}

void Health::Awake() {
  CurrentHealth = InitialHealth;
  // The maximum gives way, not the initial value: 15 initial with a maximum of 10 starts at 15 of
  // 15.
  if (MaximumHealth < InitialHealth) MaximumHealth = InitialHealth;
}

Character* Health::character() const { return gameObject()->GetComponent<Character>(); }

bool Health::CanTakeDamage() const {
  return !Invulnerable && !ImmuneToDamage && !_dead && CurrentHealth > 0 && IsActiveAndEnabled();
}

bool Health::isFlickering() const { return engine().time().time < _flickerUntil; }

void Health::Damage(int amount, GameObject* instigator, float flickerDuration, float invincibilityDuration) {
  if (!CanTakeDamage()) return;
  // A negative amount would heal. It becomes a hit of 0, which still flickers, opens the window
  // and reaches the OnHit listeners.
  if (amount < 0) amount = 0;
  CurrentHealth = std::max(0, CurrentHealth - amount);
  _lastInstigator = instigator;
  _lastDamageTime = static_cast<float>(engine().time().time);
  _flickerUntil = engine().time().time + std::max(0.0f, flickerDuration);
  if (invincibilityDuration > 0) {
    DamageDisabled();
    // If DamageEnabled was called by hand, the previous hit's timer may still be pending and would
    // cut this new window short.
    CancelInvoke("DamageEnabled");
    Invoke("DamageEnabled", invincibilityDuration);
  }
  PlayFeedbacksIfAny(DamageFeedbacks.Get());
  Raise(OnHit);
  UpdateHealthBar(true);
  Character* c = character();
  const bool player = c && c->characterType == CharacterType::Player;
  if (player && CurrentHealth > 0) {
    if (IsBossBlow(instigator))
      rumble::BossBlow();
    else
      rumble::Hit();
  }
  // Health is read again after the listeners have run, so an OnHit listener that restores some of
  // it prevents the death.
  if (CurrentHealth > 0) return;
  Signal<Character*>& death = engine().Get<FrameworkSignals>().playerDeath;
  if (player && death.HasListeners()) {
    // The listener's death sequence calls Kill, or not: rumble once either way.
    rumble::Death();
    _deathRumbled = true;
    // Set before the emit, so listeners already see isDead() and hits stay refused even if
    // SetHealth raises the health during the sequence.
    _dead = true;
    death.Emit(c);
    return;
  }
  Kill();
}

// Walks from the instigator up through its parents and tests only the start of a name: "Boss2"
// matches, "MiniBoss" does not. A null instigator gives false.
bool Health::IsBossBlow(const GameObject* instigator) {
  // Bosses are the level objects named "Boss<N>"; their attacks are their children.
  for (const GameObject* o = instigator; o; o = o->parent())
    if (o->name().rfind("Boss", 0) == 0) return true;
  return false;
}

void Health::Kill() {
  CurrentHealth = 0;
  _dead = true;
  // Left pending, the last hit's timer could end an invulnerability started with DamageDisabled
  // after a revive.
  CancelInvoke("DamageEnabled");
  Character* c = character();
  if (c && c->characterType == CharacterType::Player && !_deathRumbled) rumble::Death();
  _deathRumbled = true;
  if (c) {
    c->ChangeCondition(CharacterCondition::Dead);
    c->ChangeMovementState(MovementState::Idle);
    if (CharacterController* cc = c->controller()) cc->SetHorizontalForce(0);
  }
  SetDamageOnTouchEnabled(false);
  PlayFeedbacksIfAny(DeathFeedbacks.Get());
  UpdateHealthBar(true);
  Raise(OnDeath);
  const bool player = c && c->characterType == CharacterType::Player;
  // The player's object is kept because a respawn reuses it through Revive.
  if (player || !DestroyOnDeath) return;
  if (DelayBeforeDestruction > 0) Invoke("DestroyObject", DelayBeforeDestruction);
  else DestroyObject();
}

void Health::DestroyObject() {
  if (!_dead) return;  // revived in the meantime
  if (gameObject()->GetComponent<Poolable>()) gameObject()->SetActive(false);
  else engine().Destroy(gameObject());
}

void Health::Revive() {
  // Without this, a character revived and killed again within the delay would be removed on the
  // first death's timer.
  CancelInvoke("DestroyObject");
  _dead = false;
  _deathRumbled = false;
  CurrentHealth = InitialHealth;
  Invulnerable = false;
  if (Character* c = character()) {
    c->ChangeCondition(CharacterCondition::Normal);
    c->ChangeMovementState(MovementState::Idle);
  }
  SetDamageOnTouchEnabled(true);
  gameObject()->SetActive(true);
  UpdateHealthBar(true);
  Raise(OnRevive);
}

void Health::SetHealth(int health) {
  // std::clamp needs its low bound not above its high one, so a negative maximum is read as 0.
  // With a maximum of 10, 14 becomes 10 and -3 becomes 0. _dead is not touched: this neither kills
  // nor revives.
  CurrentHealth = std::clamp(health, 0, std::max(0, MaximumHealth));
  UpdateHealthBar(true);
}

void Health::ResetHealthToMaxHealth() { SetHealth(MaximumHealth); }

void Health::UpdateHealthBar(bool show) {
  if (!show) return;
  Raise(onHealthChanged, CurrentHealth, MaximumHealth);
}

void Health::DamageEnabled() { Invulnerable = false; }
void Health::DamageDisabled() { Invulnerable = true; }

void Health::SetDamageOnTouchEnabled(bool on) {
  std::vector<DamageOnTouch*> list;
  gameObject()->GetComponents(list);
  for (DamageOnTouch* d : list) d->SetEnabled(on);
}

}  // namespace tz

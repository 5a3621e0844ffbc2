#pragma once
// Hit points of a character or an object: damage with a temporary
// invulnerability window, death (a hook for the player, the default death for
// everything else), revive, and listeners for hits, deaths, revives and
// health-bar refreshes.
#include <functional>
#include <vector>

#include "platform/engine/Engine.h"

namespace tz {

class Character;
class FeedbackPlayer;

class Health : public Component {
 public:
  int InitialHealth = 10;
  int MaximumHealth = 10;
  int CurrentHealth = 10;
  bool Invulnerable = false;    // set during the window after a hit, or by DamageDisabled
  bool ImmuneToDamage = false;  // never takes damage
  // Death of non-player objects: deactivate (pooled objects) or destroy after a delay.
  bool DestroyOnDeath = true;
  float DelayBeforeDestruction = 0.3f;
  Ref<FeedbackPlayer> DamageFeedbacks;
  Ref<FeedbackPlayer> DeathFeedbacks;

  // A player character reaching 0 health emits FrameworkSignals::playerDeath
  // instead of Kill when it has a listener (the level manager, which runs its
  // own death sequence).

  std::vector<std::function<void()>> OnHit, OnDeath, OnRevive;
  // Health-bar listeners: (current, maximum).
  std::vector<std::function<void(int, int)>> onHealthChanged;
  void AddOnHit(std::function<void()> fn) { OnHit.push_back(std::move(fn)); }
  void AddOnDeath(std::function<void()> fn) { OnDeath.push_back(std::move(fn)); }
  void AddOnRevive(std::function<void()> fn) { OnRevive.push_back(std::move(fn)); }
  void AddOnHealthChanged(std::function<void(int, int)> fn) { onHealthChanged.push_back(std::move(fn)); }

  Health();
  void Awake() override;

  // True when a Damage call now would take health.
  bool CanTakeDamage() const;
  // Takes `amount` (ignored while invulnerable, immune or dead), then makes the
  // object invulnerable for invincibilityDuration seconds and flicker for
  // flickerDuration. At 0 health the object dies (see FrameworkSignals::playerDeath).
  void Damage(int amount, GameObject* instigator, float flickerDuration, float invincibilityDuration);
  // Health 0, the character Dead, its damage-on-touch off, death feedbacks and
  // listeners; non-player objects go away after DelayBeforeDestruction.
  void Kill();
  // Back to InitialHealth, the character Normal, damage-on-touch back on.
  void Revive();
  void SetHealth(int health);  // clamped to 0..MaximumHealth
  void ResetHealthToMaxHealth();
  // Tells the health-bar listeners the current values (when show).
  void UpdateHealthBar(bool show);
  void DamageEnabled();   // ends invulnerability
  void DamageDisabled();  // starts invulnerability (until DamageEnabled)

  bool isDead() const { return _dead; }
  // The renderer flashes the sprite while this is true.
  bool isFlickering() const;
  float lastDamageTime() const { return _lastDamageTime; }
  GameObject* lastInstigator() const { return _lastInstigator.Get(); }

 private:
  void DestroyObject();
  // A hit by a boss (or something it holds) rumbles harder.
  static bool IsBossBlow(const GameObject* instigator);
  Character* character() const;
  void SetDamageOnTouchEnabled(bool on);

  bool _dead = false;
  bool _deathRumbled = false;  // this death has rumbled (cleared on revive)
  float _lastDamageTime = -1000;
  double _flickerUntil = -1;
  Ref<GameObject> _lastInstigator;
};

}  // namespace tz

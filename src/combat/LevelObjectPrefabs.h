#pragma once
// Templates of the level objects of this folder, for the level builder:
// potions, the stone enemy's falling spike, the boss's exit portal and a boss.
#include "core/PhysicsLayers.h"
#include "platform/engine/Engine.h"

namespace tazu {

inline constexpr float kSpikeFallSpeed = 8.0f;  // units per second
inline constexpr int kSpikeDamage = 5;
inline constexpr int kBossHealth = 120;

// Moves its Body2D down at a steady speed; once the body lands on something
// solid it hurts what it landed on (its DamageOnTouch: the player's solid body
// stops it before the trigger can touch it), plays its feedback and switches
// the object off.
class FallingSpike : public tz::Component {
 public:
  float fallSpeed = kSpikeFallSpeed;
  // Seconds it hangs where it appears, blinking, before it falls (a tell).
  float hang = 0;
  void Start() override;
  void Update() override;

 private:
  tz::Body2D* _body = nullptr;
  float _hung = 0;
};

// "potion" sprite, trigger collider, Pocion healing `amount` of the maximum
// health with a "sfx_pickup" feedback.
tz::Prefab MakePotionPrefab(float amount);
// "spike.fall" sprite falling at kSpikeFallSpeed, hurting the player it
// touches or lands on for `damage`, breaking where it lands.
tz::Prefab MakeSpikePrefab(int damage = kSpikeDamage);
// Exit portal: "portal.0" / "portal.1" animated.
tz::Prefab MakePortalPrefab();
// A big walking boss: animated "boss.idle" sprite, Health kBossHealth that
// stays invulnerable until BossCode::PlayBossMusic, damage on touch to the
// player, BossCode with its id, portal and wake feedback. Its death calls
// BossDerrotado and, one second later, DestruyeBoss.
tz::Prefab MakeBossPrefab(int bossId);

}  // namespace tazu

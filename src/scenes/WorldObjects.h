#pragma once
// Monsters that drop items, and the arena bosses' templates (the boss family,
// scenes/prefabs/BossPrefabs.cpp, places them).
#include <functional>
#include <string>

#include "combat/Jefes.h"
#include "scenes/LevelBuilder.h"

namespace tazu {

// Lets a monster's "Drops" property drop coins. Called once, after the
// prefab families (it wraps their "#mob").
void RegisterWorldObjectFactories();

// The exit portal of a boss fight: it opens the arena's way out (the
// BossGlobal wall) as it appears.
tz::Prefab ArenaPortalPrefab();

// What sets one arena boss apart from another: its look, body and music.
struct ArenaBossLooks {
  std::string sprite = "boss.idle.0";  // first look, before its pattern takes over
  tz::Vec2 box{1.8f, 1.9f};             // hit box, standing on the object's position
  int touchDamage = 6;                  // damage to a player touching it
  int theme = BossCode::kBossTheme;     // music of the fight
  std::string titleKey = "boss_title";  // translation key of the name over its health bar
};
// Adds the boss's own pattern to its object (its health and sprite given).
using ArenaBossPattern = std::function<void(tz::GameObject&, tz::Health*, tz::SpriteRenderer*)>;

// An arena boss: health invulnerable until PlayBossMusic, damage on touch,
// BossCode with its id, the portal that opens the way and the wake feedback,
// its health bar "HealthBar|Jefe" + id; on death BossDerrotado and, a second
// later, DestruyeBoss.
tz::Prefab MakeArenaBoss(int bossId, int health, const ArenaBossLooks& looks, ArenaBossPattern pattern);

// The first boss as a template: health bar "HealthBar|Jefe" + id, the
// two-attack pattern over the arena floor [minX, maxX], stones falling from
// stoneY.
tz::Prefab MakeArenaBossPrefab(int bossId, float minX, float maxX, float stoneY, int health);
// The bosses' attack tell: a horn and a puff of sparks at the boss.
tz::FeedbackPlayer* MakeBossTellFeedback(tz::GameObject& boss);
// The "!" over a boss of that height while it warns (hidden until then).
tz::GameObject* MakeBossTellMark(tz::GameObject& boss, float height);
// Seconds a boss stays unhurt after each hit.
inline constexpr float kBossHitGap = 0.45f;

}  // namespace tazu

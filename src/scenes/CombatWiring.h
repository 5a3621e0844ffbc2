#pragma once
// The level's fights: the character's spells and weapons, the skill gate, the
// HUD skill buttons and the kill feedback on monsters.
#include "scenes/LevelBuilder.h"

namespace tazu {

// Spells on "Fire", "Jupiter" and "Particula", the fire-bolt weapon on
// "ThirdShoot" and a melee weapon on "FourthShoot", on the player `p`. The map
// property "fireSpell" picks the "Fire" spell: "fuego" (the fire spit, the
// default) or "fire" (one fire bolt).
void AddPlayerCombat(LevelContext& ctx, tz::GameObject* p);
// The monsters' kill feedback (wraps the enemy family's "#mob"; once, after
// the prefab families).
void RegisterCombatFactories();
// The HUD's skill buttons (layout "hud_skills") with their cooldown rings.
void BuildSkillHud(LevelContext& ctx);
// Components that layouts name ("SkillTreeScreen").
void RegisterCombatLayouts();

// Templates used by the level (also by tests and benchmarks).
tz::Prefab MakeFlamePrefab();
tz::Prefab MakeJupiterBoltPrefab();
tz::Prefab MakeFireBoltPrefab();
tz::Prefab MakeMeteorPrefab();
tz::Prefab MakeDropCoinPrefab();
// The ring of sparks that rises over the character when it levels up.
tz::Prefab MakeLevelUpRingPrefab();

}  // namespace tazu

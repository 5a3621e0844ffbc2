#pragma once
// Map prefabs of the level objects that give the later levels their ideas:
// the stone enemy and its falling spikes, bonus blocks, lever platforms,
// signs, monsters that drop items, and the boss arena.
#include "scenes/LevelBuilder.h"

namespace tazu {

// Adds "stone_enemy", "bonus_block", "lever_platform", "sign" and
// "boss_arena", and lets a monster's "Drops" property drop coins.
// Call after the prefab families (it wraps their "#mob").
void RegisterWorldObjectFactories();

// The first boss as a template: health bar "HealthBar|Jefe" + id, the
// two-attack pattern over the arena floor [minX, maxX], stones falling from
// stoneY.
tz::Prefab MakeArenaBossPrefab(int bossId, float minX, float maxX, float stoneY, int health);

}  // namespace tazu

#pragma once
// The final boss as a template: the shadow king of the castle keep, with the
// two-phase pattern of BossFinalPattern over the arena floor [minX, maxX] and
// his orbs falling from ceilingY; his own theme; the arena boss's bar, portal
// and defeat (MakeArenaBoss).
#include "platform/engine/Engine.h"

namespace tazu {

tz::Prefab MakeFinalBossPrefab(int bossId, float minX, float maxX, float ceilingY, int health);

// The king's shots: a bolt skimming the floor, the slam's shockwave and an orb
// of the rain. Each hurts the player on touch and fades on meeting a wall or
// the floor (BossShot).
tz::Prefab MakeBossBoltPrefab();
tz::Prefab MakeBossWavePrefab();
tz::Prefab MakeBossOrbPrefab();

}  // namespace tazu

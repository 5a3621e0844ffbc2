#pragma once
// The game's physics layers: the one list every folder uses (the level builder
// sets up which of them meet; components and templates put objects on them).

namespace tazu {

enum Layers : int {
  kLayerDefault = 0,
  kLayerPlatforms = 8,
  kLayerPlayer = 9,
  kLayerEnemies = 10,
  kLayerPickups = 11,
  kLayerHazards = 12,
  kLayerPlayerAttack = 13,
  kLayerFrozen = 29,  // the player while a revive is offered: nothing hurts it
};

}  // namespace tazu

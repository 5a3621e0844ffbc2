#pragma once
// The fire-bolt weapon: on each use it takes ProjectilesPerShot projectiles
// from its object pool, places them ahead of and below the character (the
// spawn offset turned 40 degrees down) and sends them forward and slightly
// down. At fire-bolt level 2 a second volley follows 0.3 s later, at level 3
// and above a third 0.3 s after that ("SegundoShoot", "TercerShoot": delayed
// calls that nothing cancels). An exhausted pool fires fewer projectiles;
// nothing is created per shot.
//
// A pooled object without a Poolable is a set-up fault: SpawnProjectile
// raises PoolSetupError, and the volley that met it ends there with an error
// line (the game goes on).
#include <stdexcept>

#include "platform/framework/ProjectileWeapon.h"

class PoolSetupError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

class ProjectileWeaponSecond : public tz::ProjectileWeapon {
 public:
  static constexpr float kSpawnTurnDegrees = 40;   // offset turned this far downward
  static constexpr float kVolleyDelay = 0.3f;      // seconds between volleys
  static constexpr float kSlope = 0.2f;            // downward slope of the base direction
  static constexpr float kProjectileTurn = 15;     // degrees the projectile sprite is turned

  ProjectileWeaponSecond();
  void Initialization() override;
  void WeaponUse() override;
  void DetermineSpawnPosition() override;
  tz::GameObject* SpawnProjectile(tz::Vec3 spawnPosition, int projectileIndex, int totalProjectiles,
                                  bool triggerObjectActivation = true) override;
  void SegundoShoot();
  void TercerShoot();

  tz::Vec3 _flippedProjectileSpawnOffset{0, 0, 0};
  tz::Vec3 _spawnPositionCenter{0, 0, 0};
  bool poolInitialized() const { return _poolInitialized; }

 private:
  // One volley: the base use step, the spawn point and the projectiles; after
  // each projectile `perProjectile` runs (the first volley's level test).
  void Volley(bool firstVolley);
};

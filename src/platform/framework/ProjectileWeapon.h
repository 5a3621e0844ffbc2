#pragma once
// A weapon that fires pooled projectiles: on each use it takes
// ProjectilesPerShot free objects from the object pool on its own object (a
// SimpleObjectPooler, else a MultipleObjectPooler), places them at the spawn
// point, aims them along the owner's facing (with spread), activates them and
// tells their Poolable the spawn is complete. An exhausted pool skips shots.
#include "platform/framework/Weapon.h"

namespace tz {

class ObjectPooler;

class ProjectileWeapon : public Weapon {
 public:
  Ref<GameObject> ProjectileSpawnTransform;  // spawn centre; the weapon itself when unset
  Vec3 ProjectileSpawnOffset{0, 0, 0};       // forward offset; x and y mirror when flipped
  int ProjectilesPerShot = 1;
  Vec3 Spread{0, 0, 0};                      // degrees about x, y, z
  bool RotateWeaponOnSpread = false;
  bool RandomSpread = true;
  Vec3 SpawnPosition{0, 0, 0};               // last computed spawn point

  void Initialization() override;
  void WeaponUse() override;
  // Spawn point for the next volley (into SpawnPosition).
  virtual void DetermineSpawnPosition();
  // One projectile; nullptr when the pool has none free or the object is not poolable.
  virtual GameObject* SpawnProjectile(Vec3 spawnPosition, int projectileIndex, int totalProjectiles,
                                      bool triggerObjectActivation = true);
  ObjectPooler* objectPooler() const { return _pooler.Get(); }
  // Spread angles given to the last spawned projectile.
  Vec3 lastSpreadAngles() const { return _randomSpreadDirection; }

 protected:
  // Places a pooled object at `spawnPosition`, ties its projectile (if any) to
  // this weapon and its owner, and activates it; returns the projectile.
  class Projectile* PlaceFromPool(GameObject* obj, Vec3 spawnPosition);
  // Spread angles of projectile `i` of `n` (random, or evenly fanned) into
  // _randomSpreadDirection.
  void PickSpread(int i, int n);
  Ref<ObjectPooler> _pooler;
  bool _poolInitialized = false;
  Vec3 _randomSpreadDirection{0, 0, 0};
};

}  // namespace tz

/*
 * Turns one weapon use into a volley of pooled projectiles. WeaponUse computes a single spawn
 * point, then calls SpawnProjectile once per shot, which takes an object from the pooler, places
 * and activates it, and aims it with the angles PickSpread left in _randomSpreadDirection.
 * Initialization has to find a pooler first, since without one SpawnProjectile returns nullptr.
 */
#include "platform/framework/ProjectileWeapon.h"

#include <string>

#include "platform/engine/Log.h"
#include "platform/framework/Character.h"
#include "platform/framework/ObjectPooler.h"
#include "platform/framework/Poolable.h"
#include "platform/framework/Projectile.h"

namespace tz {

void ProjectileWeapon::Initialization() {
  Weapon::Initialization();
  // The flag is set only once a pooler is found, so calling this again after a failed lookup
  // searches again.
  if (_poolInitialized) return;
  ObjectPooler* p = gameObject()->GetComponent<SimpleObjectPooler>();
  if (!p) p = gameObject()->GetComponent<MultipleObjectPooler>();
  if (!p) {
    Debug::LogWarning(gameObject()->name() +
                      " : no object pooler (simple or multiple) is attached to this Projectile Weapon, it won't be "
                      "able to shoot anything.");
    return;
  }
  _pooler = p;
  _poolInitialized = true;
}

void ProjectileWeapon::WeaponUse() {
  Weapon::WeaponUse();
  DetermineSpawnPosition();
  for (int i = 0; i < ProjectilesPerShot; ++i) SpawnProjectile(SpawnPosition, i, ProjectilesPerShot, true);
}

void ProjectileWeapon::DetermineSpawnPosition() {
  GameObject* t = ProjectileSpawnTransform.Get();
  Vec3 c = t ? t->position() : gameObject()->position();
  Vec3 off = ProjectileSpawnOffset;
  if (Flipped && FlipWeaponOnCharacterFlip) off.x = -off.x;
  SpawnPosition = c + off;
}

GameObject* ProjectileWeapon::SpawnProjectile(Vec3 spawnPosition, int i, int n, bool triggerObjectActivation) {
  ObjectPooler* pooler = _pooler.Get();
  if (!pooler) return nullptr;
  GameObject* obj = pooler->GetPooledGameObject();
  if (!obj) return nullptr;
  Poolable* poolable = obj->GetComponent<Poolable>();
  if (!poolable) {
    Debug::LogError(gameObject()->name() + " is trying to spawn objects that don't have a PoolableObject component.");
    return nullptr;
  }
  // Activation happens in here, before the aim is set; Projectile::OnEnable restores Speed but
  // leaves Direction alone, so the order holds.
  Projectile* projectile = PlaceFromPool(obj, spawnPosition);
  Character* owner = _owner.Get();
  if (projectile) {
    PickSpread(i, n);
    Vec3 dir = RotateEuler(Vec3{1, 0, 0}, _randomSpreadDirection);
    // Negating the whole vector turns the shot by half a circle: a 10 degree spread flies at 190.
    if (Flipped) dir = dir * -1.0f;
    bool facingRight = owner ? owner->isFacingRight() : !Flipped;
    projectile->SetDirection(dir, Vec3{0, 0, _randomSpreadDirection.z}, facingRight);
    if (RotateWeaponOnSpread) gameObject()->SetEulerAngles(gameObject()->eulerAngles() + _randomSpreadDirection);
  }
  if (triggerObjectActivation) poolable->TriggerOnSpawnComplete();
  return obj;
}

Projectile* ProjectileWeapon::PlaceFromPool(GameObject* obj, Vec3 spawnPosition) {
  obj->SetPosition(spawnPosition);
  Projectile* projectile = obj->GetComponent<Projectile>();
  if (projectile) {
    // Tied before SetActive, so code run by the activation already sees the weapon and owner.
    projectile->SetWeapon(this);
    if (Character* owner = _owner.Get()) projectile->SetOwner(owner->gameObject());
  }
  obj->SetActive(true);
  return projectile;
}

void ProjectileWeapon::PickSpread(int i, int n) {
  auto& rnd = engine().random();
  if (RandomSpread) {
    _randomSpreadDirection = {rnd.Range(-Spread.x, Spread.x), rnd.Range(-Spread.y, Spread.y),
                              rnd.Range(-Spread.z, Spread.z)};
  } else if (n > 1) {
    // Three shots with Spread.z = 10 get t = 0, 0.5, 1 and angles -10, 0, 10. The n > 1 test keeps
    // the divisor above zero.
    float t = static_cast<float>(i) / static_cast<float>(n - 1);
    _randomSpreadDirection = {Lerp(-Spread.x, Spread.x, t), Lerp(-Spread.y, Spread.y, t),
                              Lerp(-Spread.z, Spread.z, t)};
  } else {
    _randomSpreadDirection = {0, 0, 0};
  }
}

}  // namespace tz

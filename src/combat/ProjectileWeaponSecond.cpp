/*
 * Fires the fire bolt in up to three volleys. Each volley runs the base use step, works out one
 * spawn point and takes its projectiles from the pool found by Initialization. The first volley
 * schedules the second and the second schedules the third, each reading the saved level at that
 * moment. Both delayed calls go by name, so the names bound in the constructor must match those
 * given to Invoke.
 */
#include "combat/ProjectileWeaponSecond.h"

#include "core/ProfileKeys.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/framework/Character.h"
#include "platform/framework/ObjectPooler.h"
#include "platform/framework/Poolable.h"
#include "platform/framework/Projectile.h"

using tz::Vec3;

ProjectileWeaponSecond::ProjectileWeaponSecond() {
  Bind<&ProjectileWeaponSecond::SegundoShoot>("SegundoShoot");
  Bind<&ProjectileWeaponSecond::TercerShoot>("TercerShoot");
}

void ProjectileWeaponSecond::Initialization() {
  tz::Weapon::Initialization();
  if (_poolInitialized) return;
  tz::ObjectPooler* p = gameObject()->GetComponent<tz::MultipleObjectPooler>();
  // With both kinds of pooler attached, the simple one wins.
  if (auto* simple = gameObject()->GetComponent<tz::SimpleObjectPooler>()) p = simple;
  if (!p) {
    tz::Debug::LogWarning(gameObject()->name() +
                          " : no object pooler (simple or multiple) is attached to this Projectile Weapon, it won't "
                          "be able to shoot anything.");
    return;
  }
  _pooler = p;
  // Computed once, so a later change of ProjectileSpawnOffset does not reach the flipped side.
  _flippedProjectileSpawnOffset = {ProjectileSpawnOffset.x, -ProjectileSpawnOffset.y, ProjectileSpawnOffset.z};
  _poolInitialized = true;
}

void ProjectileWeaponSecond::Volley(bool firstVolley) {
  tz::Weapon::WeaponUse();
  DetermineSpawnPosition();
  try {
    for (int i = 0; i < ProjectilesPerShot; ++i) SpawnProjectile(SpawnPosition, i, ProjectilesPerShot, true);
  } catch (const PoolSetupError& e) {
    // Returning here also skips the Invoke below, so a faulty pool object in the first volley
    // means no follow-up volleys.
    tz::Debug::LogError(e.what());
    return;
  }
  // The follow-up volleys belong to the shot, not to each of its projectiles.
  if (firstVolley && kFirebolt.Get() >= 2) Invoke("SegundoShoot", kVolleyDelay);
}

void ProjectileWeaponSecond::WeaponUse() { Volley(true); }

void ProjectileWeaponSecond::SegundoShoot() {
  Volley(false);
  if (kFirebolt.Get() >= 3) Invoke("TercerShoot", kVolleyDelay);
}

void ProjectileWeaponSecond::TercerShoot() { Volley(false); }

void ProjectileWeaponSecond::DetermineSpawnPosition() {
  tz::GameObject* t = ProjectileSpawnTransform.Get();
  Vec3 c = t ? t->position() : gameObject()->position();
  _spawnPositionCenter = c;
  // Negating y, turning the other way and subtracting mirrors the point left to right. An offset
  // of (1, 0, 0) lands at about (0.77, -0.64) from the centre unflipped and (-0.77, -0.64)
  // flipped; both lie below it.
  if (Flipped && FlipWeaponOnCharacterFlip)
    SpawnPosition = c - tz::RotateZ(_flippedProjectileSpawnOffset, kSpawnTurnDegrees);
  else
    SpawnPosition = c + tz::RotateZ(ProjectileSpawnOffset, -kSpawnTurnDegrees);
}

tz::GameObject* ProjectileWeaponSecond::SpawnProjectile(Vec3 spawnPosition, int i, int n, bool triggerObjectActivation) {
  tz::ObjectPooler* pooler = _pooler.Get();
  if (!pooler) return nullptr;
  tz::GameObject* obj = pooler->GetPooledGameObject();
  // An empty pool only skips this projectile; the loop in Volley goes on to the next.
  if (!obj) return nullptr;
  auto* poolable = obj->GetComponent<tz::Poolable>();
  if (!poolable)
    throw PoolSetupError(gameObject()->name() + " is trying to spawn objects that don't have a PoolableObject component.");
  tz::Projectile* projectile = PlaceFromPool(obj, spawnPosition);
  tz::Character* owner = _owner.Get();
  if (projectile) {
    PickSpread(i, n);
    const bool facingRight = owner ? owner->isFacingRight() : !Flipped;
    // The slope's sign looks reversed for the left side because the whole vector is negated below
    // when Flipped: (1, 0.2) becomes (-1, -0.2), again downward.
    Vec3 base = facingRight ? Vec3{1, -kSlope, 0} : Vec3{1, kSlope, 0};
    Vec3 rot{0, 0, facingRight ? -kProjectileTurn : kProjectileTurn};
    Vec3 d = tz::RotateEuler(base, _randomSpreadDirection);
    if (Flipped) d = d * -1.0f;
    projectile->SetDirection(d, rot, facingRight);
    if (RotateWeaponOnSpread) gameObject()->SetEulerAngles(gameObject()->eulerAngles() + _randomSpreadDirection);
  }
  // Comes last, so that spawn listeners see the projectile already placed and aimed.
  if (triggerObjectActivation) poolable->TriggerOnSpawnComplete();
  return obj;
}

#pragma once
// The bullet-pattern package: an emitter that fires one shot of pooled bullets
// on request, and a spread pattern that makes an emitter fire by itself
// (automatic fire) or only when asked (press-to-fire).
//
// Bullets are copies of a template made when the emitter starts and kept
// inactive; a shot takes free ones, places them at the emitter, aims them and
// activates them. Nothing is created per shot: with no free bullet a shot
// fires fewer (or none).
#include <vector>

#include "platform/engine/Engine.h"

namespace tz {

// A bullet's flight: straight along its body's velocity (set by the emitter),
// gone after LifeTime seconds or on entering a solid tile.
class Bullet : public Body2D {
 public:
  float LifeTime = 1;        // seconds active
  bool DestroyOnSolid = true;

  Bullet() { collides = false; }
  void OnEnable() override;
  void PhysicsStep(float dt) override;
  float age() const { return _age; }

 private:
  float _age = 0;
};

class BulletEmitter : public Component {
 public:
  Prefab BulletTemplate;     // copies carry a Bullet (made at start)
  int PoolSize = 24;
  int BulletsPerShot = 1;
  float Speed = 8;           // units per second
  float SpreadDegrees = 0;   // the shot's bullets fan out evenly over this angle
  float AngleDegrees = 0;    // aim relative to forward; positive turns up
  Vec2 Offset{0, 0};         // spawn point from the emitter; x mirrors when facing left
  bool FacingRight = true;   // set by the owner before shots

  void Start() override;
  void OnDestroy() override;
  // Fires one shot; returns the number of bullets fired.
  int Shoot();
  // Makes the pool now (also done at start).
  void FillPool();
  int shotsFired() const { return _shots; }
  int freeBullets() const;
  const std::vector<Ref<GameObject>>& bullets() const { return _pool; }

 private:
  std::vector<Ref<GameObject>> _pool;
  bool _filled = false;
  int _shots = 0;
};

// Switches an emitter between press-to-fire (it fires only on Fire) and
// automatic fire (a shot every Interval seconds while the mode lasts).
class SpreadPattern : public Component {
 public:
  enum class FireMode { PressToFire, Automatic };
  Ref<BulletEmitter> Emitter;
  float Interval = 0.1f;  // seconds between automatic shots

  void SetFireMode(FireMode m);
  FireMode fireMode() const { return _mode; }
  // One shot now, whatever the mode.
  void Fire();
  void Update() override;

 private:
  FireMode _mode = FireMode::PressToFire;
  float _next = 0;
};

}  // namespace tz

#pragma once
// A projectile body: flies along Direction at Speed (units per second, plus
// Acceleration per second), optionally against solids, and deactivates itself
// (back to its pool) one tick after it runs into a wall (so what it touched
// there is hurt first) or, when DestroyOnHitDamageable,
// once its DamageOnTouch has hurt something. Its lifetime is the Poolable's.
// With SkimsGround a flight slanting down that meets the ground goes on level
// along it instead (only a solid in its way is a wall); with LeavesView it goes
// once it is out of the camera's view.
#include "platform/engine/Engine.h"

namespace tz {

class Weapon;
class DamageOnTouch;
class CameraController;

class Projectile : public Body2D {
 public:
  float Speed = 14;          // units per second along Direction
  float Acceleration = 0;    // units per second per second
  Vec3 Direction{1, 0, 0};
  bool DestroyOnHitWall = true;
  bool DestroyOnHitDamageable = true;
  bool SkimsGround = false;  // meeting the ground on the way down: level flight along it
  bool LeavesView = false;   // back to the pool once outside the camera's view
  bool facingRight = true;   // for the renderer (flipX)

  Projectile() { collides = false; }
  void Awake() override;
  void OnEnable() override;
  void PhysicsStep(float dt) override;

  // Sets the flight direction, the object's rotation and its facing.
  void SetDirection(Vec3 direction, Vec3 rotationEuler, bool isFacingRight = true);
  // The object that shot it (also the owner of its DamageOnTouch: never hurt).
  void SetOwner(GameObject* owner);
  GameObject* GetOwner() const { return _owner.Get(); }
  void SetWeapon(Weapon* weapon);
  Weapon* GetWeapon() const;
  // Back to the pool now.
  void Deactivate();

 private:
  // Overlaps a solid tile, or a solid collider other than the owner's.
  bool InsideWall() const;
  // Overlaps a solid tile with the collider moved by `delta`.
  bool TilesAt(Vec2 delta) const;
  bool OutOfView() const;
  float _initialSpeed = 14;
  bool _speedCaptured = false;
  bool _hooked = false;
  bool _blocked = false;  // the last move ran into a solid
  Ref<GameObject> _owner;
  Ref<Weapon> _weapon;
  mutable Ref<CameraController> _camera;
  mutable bool _cameraLooked = false;
};

}  // namespace tz

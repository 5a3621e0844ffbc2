#include "platform/framework/Projectile.h"

#include <vector>

#include "platform/framework/CameraController.h"
#include "platform/framework/DamageOnTouch.h"
#include "platform/framework/Poolable.h"
#include "platform/framework/Weapon.h"

namespace tz {

void Projectile::Awake() {
  Body2D::Awake();
  if (!_speedCaptured) {
    _initialSpeed = Speed;
    _speedCaptured = true;
  }
  if (!_hooked) {
    if (auto* dot = gameObject()->GetComponent<DamageOnTouch>()) {
      _hooked = true;
      Ref<Projectile> self(this);
      dot->AddOnHitDamageable([self](Health*) {
        if (Projectile* p = self.Get())
          if (p->DestroyOnHitDamageable) p->Deactivate();
      });
    }
  }
}

void Projectile::OnEnable() {
  Body2D::OnEnable();
  // A pooled projectile starts every flight at its authored speed.
  if (_speedCaptured) Speed = _initialSpeed;
  _blocked = false;
  _cameraLooked = false;
}

void Projectile::PhysicsStep(float dt) {
  // The wall test runs on the position reached last tick, whose trigger
  // contacts have been delivered since: something hit inside a solid is
  // damaged before the projectile goes away.
  if (DestroyOnHitWall && _collider) {
    bool blocked = _blocked || InsideWall();
    _blocked = false;
    if (blocked) {
      _lastDelta = {0, 0};
      Deactivate();
      return;
    }
  }
  if (LeavesView && OutOfView()) {
    _lastDelta = {0, 0};
    Deactivate();
    return;
  }
  Speed += Acceleration * dt;
  Vec2 delta = Direction.xy() * (Speed * dt) + velocity * dt;
  if (SkimsGround && _collider && delta.y < 0 && TilesAt(delta) && !TilesAt({delta.x, 0})) {
    // The ground under a slanting flight: from here on it runs level along it.
    delta.y = 0;
    Direction.y = 0;
    velocity.y = 0;
    gameObject()->SetEulerAngles({0, 0, 0});
  }
  if (collides && _collider) {
    Vec3 before = gameObject()->position();
    _lastMove = engine().physics().Move(_collider, delta);
    Vec3 after = gameObject()->position();
    _lastDelta = Vec2{after.x - before.x, after.y - before.y};
    _blocked = _lastMove.left || _lastMove.right || _lastMove.above || _lastMove.below;
    return;
  }
  gameObject()->Translate(Vec3(delta));
  _lastDelta = delta;
  _lastMove = {};
}

bool Projectile::InsideWall() const {
  const Rect r = _collider->Bounds();
  const Physics2D& ph = engine().physics();
  const float k = Physics2D::kSkin;
  // The four corners (just inside) and the centre; each cell index is taken once.
  const Vec2 o = ph.tiles.origin;
  const int x0 = CellFloor(r.x + k - o.x), x1 = CellFloor(r.MaxX() - k - o.x), xm = CellFloor(r.x + r.w * 0.5f - o.x);
  const int y0 = CellFloor(r.y + k - o.y), y1 = CellFloor(r.MaxY() - k - o.y), ym = CellFloor(r.y + r.h * 0.5f - o.y);
  auto solid = [&](int x, int y) { return ph.tiles.At(x, y) == TileKind::Solid; };
  if (solid(x0, y0) || solid(x1, y0) || solid(x0, y1) || solid(x1, y1) || solid(xm, ym)) return true;
  if (!ph.OverlapSolid(r, gameObject()->layer(), _collider)) return false;
  // Spawning inside the shooter's own body is not hitting a wall.
  if (GameObject* owner = _owner.Get()) {
    std::vector<Collider2D*> cols;
    owner->GetComponents(cols);
    for (Collider2D* c : cols)
      if (!c->isTrigger && c->IsActiveAndEnabled() && c->Bounds().Overlaps(r)) return false;
  }
  return true;
}

bool Projectile::TilesAt(Vec2 delta) const {
  Rect r = _collider->Bounds();
  r.x += delta.x;
  r.y += delta.y;
  const Physics2D& ph = engine().physics();
  const float k = Physics2D::kSkin;
  const Vec2 o = ph.tiles.origin;
  const int x0 = CellFloor(r.x + k - o.x), x1 = CellFloor(r.MaxX() - k - o.x);
  const int y0 = CellFloor(r.y + k - o.y), y1 = CellFloor(r.MaxY() - k - o.y);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x)
      if (ph.tiles.At(x, y) == TileKind::Solid) return true;
  return false;
}

bool Projectile::OutOfView() const {
  if (!_cameraLooked) {
    // Looked up once per flight: a scene without a camera controller has no view to leave.
    _camera = engine().FindObjectOfType<CameraController>();
    _cameraLooked = true;
  }
  CameraController* cam = _camera.Get();
  if (!cam) return false;
  const Rect view = cam->ViewRect();
  const Vec3 p = gameObject()->position();
  return p.x < view.MinX() || p.x > view.MaxX() || p.y < view.MinY() || p.y > view.MaxY();
}

void Projectile::SetDirection(Vec3 direction, Vec3 rotationEuler, bool isFacingRight) {
  Direction = direction;
  facingRight = isFacingRight;
  gameObject()->SetEulerAngles(rotationEuler);
}

void Projectile::SetOwner(GameObject* owner) {
  _owner = owner;
  if (auto* dot = gameObject()->GetComponent<DamageOnTouch>()) dot->SetOwner(owner);
}

void Projectile::SetWeapon(Weapon* weapon) { _weapon = weapon; }
Weapon* Projectile::GetWeapon() const { return _weapon.Get(); }

void Projectile::Deactivate() {
  if (auto* p = gameObject()->GetComponent<Poolable>()) p->Destroy();
  else gameObject()->SetActive(false);
}

}  // namespace tz

/*
 * Fires shots from a fixed pool of bullet objects, where an inactive object counts as free.
 * BulletEmitter fills the pool once, and Shoot places, aims and activates free bullets. Each
 * bullet then moves in PhysicsStep and deactivates itself, which returns it to the pool.
 * SpreadPattern calls Shoot on request or on a timer.
 */
#include "platform/fx/BulletEmitter.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ui.h"

namespace tz {

void Bullet::OnEnable() {
  Body2D::OnEnable();
  // Pooled bullets are reused, so without this reset a second flight would start with the age of
  // the first.
  _age = 0;
}

void Bullet::PhysicsStep(float dt) {
  _age += dt;
  if (LifeTime > 0 && _age >= LifeTime) {
    gameObject()->SetActive(false);
    return;
  }
  Vec2 d = velocity * dt;
  gameObject()->Translate(Vec3(d));
  _lastDelta = d;
  if (DestroyOnSolid && engine().physics().TileAt(gameObject()->position().xy()) == TileKind::Solid)
    gameObject()->SetActive(false);
}

void BulletEmitter::Start() { FillPool(); }

void BulletEmitter::FillPool() {
  if (_filled) return;
  // Set before the template check, so a missing template is logged once and not again on every
  // shot.
  _filled = true;
  if (!BulletTemplate) {
    Debug::Log("BulletEmitter on \"" + gameObject()->name() + "\": no bullet template, it fires nothing");
    return;
  }
  _pool.reserve(static_cast<size_t>(PoolSize > 0 ? PoolSize : 0));
  for (int i = 0; i < PoolSize; ++i) {
    GameObject* b = engine().Instantiate(BulletTemplate, gameObject()->position());
    if (!b) break;
    b->SetActive(false);
    _pool.push_back(b);
  }
}

void BulletEmitter::OnDestroy() {
  for (auto& r : _pool)
    if (GameObject* b = r.Get()) engine().Destroy(b);
  _pool.clear();
}

int BulletEmitter::freeBullets() const {
  int n = 0;
  for (auto& r : _pool)
    if (GameObject* b = r.Get(); b && !b->activeSelf()) ++n;
  return n;
}

int BulletEmitter::Shoot() {
  if (!_filled) FillPool();
  ++_shots;
  const float side = FacingRight ? 1.0f : -1.0f;
  Vec3 at = gameObject()->position() + Vec3(Offset.x * side, Offset.y, 0);
  int fired = 0;
  // Carries over between bullets of one shot, so the pool is scanned at most once per shot.
  size_t next = 0;
  for (int i = 0; i < BulletsPerShot; ++i) {
    GameObject* b = nullptr;
    for (; next < _pool.size(); ++next) {
      GameObject* c = _pool[next].Get();
      if (c && !c->activeSelf()) {
        b = c;
        ++next;
        break;
      }
    }
    if (!b) break;  // pool exhausted: the rest of the shot is skipped
    // t runs from -0.5 to 0.5: three bullets over 30 degrees get -15, 0 and +15 added to
    // AngleDegrees. A single bullet gets 0, which also avoids dividing by zero.
    float t = BulletsPerShot > 1 ? static_cast<float>(i) / static_cast<float>(BulletsPerShot - 1) - 0.5f : 0.0f;
    float deg = AngleDegrees + t * SpreadDegrees;
    float rad = deg * 3.14159265f / 180.0f;
    Vec2 v{std::cos(rad) * Speed * side, std::sin(rad) * Speed};
    b->SetPosition(at);
    if (auto* sr = b->GetComponent<SpriteRenderer>()) sr->flipX = !FacingRight;
    if (auto* bl = b->GetComponent<Bullet>()) bl->velocity = v;
    b->SetActive(true);
    ++fired;
  }
  return fired;
}

void SpreadPattern::SetFireMode(FireMode m) {
  // Only entering automatic mode clears the timer, so setting the mode again while firing does not
  // add an early shot.
  if (m == FireMode::Automatic && _mode != FireMode::Automatic) _next = 0;
  _mode = m;
}

void SpreadPattern::Fire() {
  if (BulletEmitter* e = Emitter.Get()) e->Shoot();
}

void SpreadPattern::Update() {
  if (_mode != FireMode::Automatic) return;
  _next -= engine().time().deltaTime;
  if (_next > 0) return;
  _next += Interval > 0 ? Interval : 0.1f;
  // Drops any remaining backlog, so a long frame yields one shot: from 0, a 0.25 s frame at
  // Interval 0.1 leaves -0.15, which becomes 0.
  if (_next < 0) _next = 0;
  Fire();
}

}  // namespace tz

#include "platform/framework/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace tz {

void CharacterController::Awake() {
  Body2D::Awake();
  if (!_collider) Debug::LogError("CharacterController on \"" + gameObject()->name() + "\" has no Collider2D");
}

bool CharacterController::TouchingWall(bool right) const {
  if (!_collider) return false;
  Rect b = _collider->Bounds();
  // A thin strip beside the body, a little shorter than it so floors and
  // ceilings do not count as walls.
  Rect probe{right ? b.MaxX() : b.MinX() - kWallProbe, b.MinY() + 0.05f, kWallProbe, std::max(0.0f, b.h - 0.1f)};
  return engine().physics().OverlapSolid(probe, gameObject()->layer(), _collider);
}

bool CharacterController::StandingOnOneWay() const {
  if (!_collider || !_state.isGrounded) return false;
  if (Collider2D* on = _standingOnRef.Get()) return on->oneWay;
  Rect b = _collider->Bounds();
  const Physics2D& ph = engine().physics();
  float y = b.MinY() - kGroundProbe;
  bool oneWay = false;
  for (float x : {b.MinX() + Physics2D::kSkin * 2, b.x + b.w * 0.5f, b.MaxX() - Physics2D::kSkin * 2}) {
    TileKind k = ph.TileAt({x, y});
    if (k == TileKind::Solid) return false;
    if (k == TileKind::OneWay) oneWay = true;
  }
  return oneWay;
}

void CharacterController::PhysicsStep(float dt) {
  GameObject* go = gameObject();
  Vec3 before = go->position();
  _state.wasGroundedLastFrame = _state.isGrounded;
  if (!_collider) {
    // Nothing to collide with: move freely and report nothing.
    go->Translate(Vec3(velocity * dt));
    _lastDelta = velocity * dt;
    _lastMove = {};
    dropThroughOneWay = false;
    fallSlowFactor = 1.0f;
    return;
  }
  Physics2D& ph = engine().physics();

  // Ride a moving platform: its body stepped earlier this tick (lower order).
  if (Collider2D* on = _standingOnRef.Get()) {
    Body2D* pb = on->body();
    if (pb && pb != this && pb->IsActiveAndEnabled()) {
      Vec2 d = pb->lastDelta();
      if (d.x != 0 || d.y != 0) ph.Move(_collider, d, dropThroughOneWay);
    }
  }

  if (gravityActive) {
    float g = settings.gravity;
    float cap = settings.maxFallSpeed;
    if (velocity.y < 0) {
      g *= settings.fallGravityMultiplier * fallSlowFactor;
      cap *= fallSlowFactor;
    }
    velocity.y += g * dt;
    if (velocity.y < -cap) velocity.y = -cap;
  }

  MoveResult r = collides ? ph.Move(_collider, velocity * dt, dropThroughOneWay) : MoveResult{};
  if (!collides) go->Translate(Vec3(velocity * dt));

  // Ground probe: a body resting on the ground (gravity off, or no downward
  // speed) still finds it a hair below its feet.
  if (collides && !r.below && velocity.y <= 0) {
    MoveResult p = ph.Move(_collider, {0, -kGroundProbe}, dropThroughOneWay);
    if (p.below) {
      r.below = true;
      r.ground = p.ground;
    } else {
      go->Translate(Vec3(0, kGroundProbe, 0));  // nothing there: undo the probe
    }
  }

  if (r.below && velocity.y < 0) velocity.y = 0;
  if (r.above && velocity.y > 0) velocity.y = 0;
  if (r.left && velocity.x < 0) velocity.x = 0;
  if (r.right && velocity.x > 0) velocity.x = 0;

  _state.isGrounded = r.below;
  _state.justGotGrounded = _state.isGrounded && !_state.wasGroundedLastFrame;
  _state.isCollidingLeft = r.left;
  _state.isCollidingRight = r.right;
  _state.isCollidingAbove = r.above;
  _state.isFalling = !_state.isGrounded && velocity.y < 0;
  _state.standingOn = _state.isGrounded ? r.ground : nullptr;
  _standingOnRef = _state.standingOn;
  _state.timeSinceGrounded = _state.isGrounded ? 0.0f : _state.timeSinceGrounded + dt;

  Vec3 after = go->position();
  _lastDelta = Vec2{after.x - before.x, after.y - before.y};
  _lastMove = r;
  dropThroughOneWay = false;
  fallSlowFactor = 1.0f;
}

}  // namespace tz

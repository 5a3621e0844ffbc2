/*
 * Eases a view centre and a view size toward the target each tick, then writes the centre to the
 * object and an integer zoom to its pixel camera. The size has to be set before the centre is
 * worked out, because the clamp to the level depends on the zoom derived from it. SnapToTarget
 * skips the easing and resets the follow state.
 */
#include "platform/framework/CameraController.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Ui.h"
#include "platform/engine/VirtualScreen.h"
#include "platform/framework/Character.h"
#include "platform/fx/CameraShake.h"

namespace tz {


int CameraController::PixelZoom() const {
  if (_size <= 0) return 3;
  // The size glides but the zoom steps: 8.4375 gives 1, and 5.625 gives 1.5, which rounds to 2.
  int z = static_cast<int>(std::lround(kDefaultSize / _size));
  return z < 1 ? 1 : (z > 3 ? 3 : z);
}

float CameraController::ViewScale() const {
  float s = static_cast<float>(std::max<int>(1, viewZoom));
  if (auto* ppc = gameObject()->GetComponent<PixelPerfectCamera>()) s *= ppc->Closeness();
  return s;
}

Vec2 CameraController::ViewCenter() const { return _center + CameraShake::Offset(); }

Rect CameraController::ViewRect() const {
  const float halfH = kDefaultSize / static_cast<float>(PixelZoom());
  return Rect::FromCenter(ViewCenter(), {2 * halfH * kAspect, 2 * halfH});
}

Vec2 CameraController::Clamped(Vec2 c) const {
  if (LevelBounds.w <= 0 || LevelBounds.h <= 0) return c;
  // The view at the current render scale, in world units.
  float halfH = kDefaultSize / static_cast<float>(PixelZoom());
  // As wide as the virtual screen: a wider display sees more of the level.
  float halfW = halfH * static_cast<float>(VirtualWidth(engine())) / VirtualScreen::kHeight;
  auto axis = [](float v, float lo, float hi, float half) {
    // Without this case the limits below would cross, with the lower one above the upper.
    if (hi - lo <= 2 * half) return (lo + hi) * 0.5f;  // level smaller than the view
    return Clamp(v, lo + half, hi - half);
  };
  return {axis(c.x, LevelBounds.MinX(), LevelBounds.MaxX(), halfW),
          axis(c.y, LevelBounds.MinY(), LevelBounds.MaxY(), halfH)};
}

Vec2 CameraController::Desired(Vec2 t) {
  // The focus height moves only by the excess: with focus 0 and zone 1, a target at 1.5 pulls it
  // to 0.5.
  if (t.y > _focusY + VerticalDeadZone) _focusY = t.y - VerticalDeadZone;
  if (t.y < _focusY - VerticalDeadZone) _focusY = t.y + VerticalDeadZone;
  return Clamped({t.x + _look, _focusY});
}

void CameraController::ApplyTransform() {
  // Shake is added on output only, so _center never accumulates it.
  Vec2 v = ViewCenter();
  Vec3 p = gameObject()->position();
  gameObject()->SetPosition({v.x, v.y, p.z});
  if (auto* ppc = gameObject()->GetComponent<PixelPerfectCamera>()) ppc->renderZoom = PixelZoom();
}

void CameraController::SnapToTarget() {
  GameObject* t = Target.Get();
  if (!t) return;
  Vec2 tp = t->position().xy();
  _focusY = tp.y;
  _look = 0;
  _lastTarget = tp;
  _hasLast = true;
  _center = Desired(tp);
  ApplyTransform();
}

void CameraController::Start() {
  _size = MaximumZoom / ViewScale();
  _center = gameObject()->position().xy();
  SnapToTarget();
}

void CameraController::Update() {
  float dt = engine().time().deltaTime;
  GameObject* t = Target.Get();
  if (t && dt > 0) {
    Vec2 tp = t->position().xy();
    // With no previous position the velocity is zero, not a false jump.
    Vec2 vel = _hasLast ? (tp - _lastTarget) * (1.0f / dt) : Vec2{};
    _lastTarget = tp;
    _hasLast = true;
    if (auto* c = t->GetComponent<Character>())
      _facingRight = c->isFacingRight();
    else if (std::fabs(vel.x) > StillSpeed)
      _facingRight = vel.x > 0;
    bool moving = vel.Length() > StillSpeed;
    const float zoom = ViewScale();
    _size = MoveTowards(_size, (moving ? MaximumZoom : MinimumZoom) / zoom, ZoomSpeed * dt);
    _look = MoveTowards(_look, _facingRight ? LookAhead : -LookAhead, LookAheadSpeed * dt);
    Vec2 d = Desired(tp);
    // The exponential keeps the follow speed independent of tick length; at speed 8 and 1/60 s it
    // covers about 12% of the gap.
    float k = 1 - std::exp(-FollowSpeed * dt);
    _center = _center + (d - _center) * k;
    // Zooming out narrows the allowed range, so the eased centre can lie outside it even though
    // the goal does not.
    _center = Clamped(_center);
  }
  // Runs without a target or while time stands still, so shake still reaches the object.
  ApplyTransform();
}

}  // namespace tz

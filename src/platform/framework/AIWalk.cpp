/*
 * Moves computer-controlled characters in two ways. The walker chooses a direction each update,
 * turning at walls and optionally at ledges, and passes the speed to the horizontal movement
 * component or, without one, straight to the controller. The flyer sets its own position in the
 * physics step, sweeping back and forth along an axis through its starting point with an optional
 * vertical wave.
 */
#include "platform/framework/AIWalk.h"

#include <cmath>

#include "platform/engine/Log.h"
#include "platform/framework/Character.h"
#include "platform/framework/CharacterController.h"
#include "platform/framework/CharacterHorizontalMovement.h"
#include "platform/framework/Health.h"

namespace tz {

void AIWalk::Start() {
  _character = gameObject()->GetComponent<Character>();
  _controller = gameObject()->GetComponent<CharacterController>();
  _walk = gameObject()->GetComponent<CharacterHorizontalMovement>();
  if (!_controller) Debug::LogError("AIWalk on \"" + gameObject()->name() + "\" has no CharacterController");
  _direction = StartsFacingRight ? 1 : -1;
}

void AIWalk::OnDisable() {
  // Clears the push through the same route Update uses, so a disabled walker does not keep its
  // last move.
  if (_walk) _walk->SetHorizontalMove(0);
  else if (_controller) _controller->SetHorizontalForce(0);
}

void AIWalk::ChangeDirection() {
  _direction = -_direction;
  // The next two updates skip the wall and ledge checks, so the walker cannot flip back at once.
  _turnCooldown = 2;
}

bool AIWalk::GroundAhead() const {
  Collider2D* col = gameObject()->GetComponent<Collider2D>();
  // Without a collider there are no feet to probe from, so ledges never turn this walker.
  if (!col) return true;
  Rect r = col->Bounds();
  const float frontX = _direction > 0 ? r.MaxX() + 0.05f : r.MinX() - 0.05f;
  // With the right edge at 5, feet at 2 and a depth of 1, the probe spans x 5.0 to 5.1 and y 1 to
  // 2. The tile just under the feet is checked first.
  Rect probe{frontX - 0.05f, r.MinY() - LedgeProbeDepth, 0.1f, LedgeProbeDepth};
  auto& ph = engine().physics();
  if (ph.TileAt(Vec2{frontX, r.MinY() - 0.05f}) != TileKind::Empty) return true;
  return ph.OverlapSolid(probe, gameObject()->layer(), col);
}

void AIWalk::Update() {
  if (!_controller) return;
  if (_character) {
    CharacterCondition c = _character->condition();
    // Leaves before setting a move, so whatever controls the character in this condition is not
    // overridden from here.
    if (c != CharacterCondition::Normal && c != CharacterCondition::ControlledMovement) return;
  }
  if (Health* h = gameObject()->GetComponent<Health>())
    if (h->isDead()) return;
  if (_turnCooldown > 0) {
    --_turnCooldown;
  } else {
    const ControllerState& st = _controller->state();
    const bool wall = _direction > 0 ? (st.isCollidingRight || _controller->lastMove().right)
                                     : (st.isCollidingLeft || _controller->lastMove().left);
    // Only contact on the side it is heading for counts as a wall. The ledge test needs grounding,
    // or a walker in mid-air would turn.
    if (wall || (AvoidFalling && st.isGrounded && !GroundAhead())) ChangeDirection();
  }
  if (_character) _character->Face(_direction > 0 ? FacingDirection::Right : FacingDirection::Left);
  if (_walk) {
    _walk->MovementSpeed = WalkSpeed;
    _walk->SetHorizontalMove(static_cast<float>(_direction));
  } else {
    _controller->SetHorizontalForce(WalkSpeed * static_cast<float>(_direction));
  }
}

// --- AIFly ---

void AIFly::Awake() {
  Body2D::Awake();
  // Keeps the first origin if Awake runs again, so the path does not shift.
  if (!_originSet) {
    _origin = gameObject()->position();
    _originSet = true;
  }
}

void AIFly::PhysicsStep(float dt) {
  _lastMove = {};
  if (Health* h = gameObject()->GetComponent<Health>())
    if (h->isDead()) {
      _lastDelta = {0, 0};
      return;
    }
  const Vec3 before = gameObject()->position();
  float len = Axis.Length();
  // Scaled to unit length so Speed and Range are in world units; a zero axis falls back to
  // horizontal.
  Vec2 axis = len > 0 ? Axis * (1.0f / len) : Vec2{1, 0};
  _along += static_cast<float>(_direction) * Speed * dt;
  if (Range > 0) {
    if (_along >= Range) {
      // Reflects the overshoot instead of clamping it: with Range 3, reaching 3.2 becomes 2.8. A
      // Range of 0 or less never turns.
      _along = Range - (_along - Range);
      _direction = -1;
    } else if (_along <= -Range) {
      _along = -Range + (-Range - _along);
      _direction = 1;
    }
  }
  _time += dt;
  float wobble = SineAmplitude > 0 ? SineAmplitude * std::sin(2.0f * 3.14159265f * SineFrequency * _time) : 0.0f;
  // Computed from the origin each step, not added to the current position, so the wave leaves no
  // drift.
  Vec3 pos{_origin.x + axis.x * _along, _origin.y + axis.y * _along + wobble, before.z};
  gameObject()->SetPosition(pos);
  _lastDelta = Vec2{pos.x - before.x, pos.y - before.y};
  const float vx = axis.x * static_cast<float>(_direction);
  // A purely vertical axis keeps the previous facing.
  if (vx != 0) facingRight = vx > 0;
}

}  // namespace tz

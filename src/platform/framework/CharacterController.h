#pragma once
// The kinematic body of a platformer character: gravity, a velocity set by the
// abilities, moves against solid and one-way tiles and solid colliders, rides
// moving platforms, and reports what it touches. Tunables are in `Settings`.
#include "platform/engine/Engine.h"

namespace tz {

struct ControllerSettings {
  float gravity = -45.0f;          // units/s^2 while falling or rising
  float maxFallSpeed = 18.0f;      // units/s
  float fallGravityMultiplier = 1.6f;  // heavier on the way down: snappier jumps
};

struct ControllerState {
  bool isGrounded = false;
  bool wasGroundedLastFrame = false;
  bool justGotGrounded = false;
  bool isCollidingLeft = false;
  bool isCollidingRight = false;
  bool isCollidingAbove = false;
  bool isFalling = false;
  Collider2D* standingOn = nullptr;  // a solid collider (moving platform), not a tile
  float timeSinceGrounded = 0;       // seconds since last on the ground (coyote time)
};

class CharacterController : public Body2D {
 public:
  ControllerSettings settings;
  bool gravityActive = true;
  bool dropThroughOneWay = false;   // set for one step to fall through a one-way platform
  // Multiplies falling gravity and the fall-speed cap for one step (wall slide);
  // reset to 1 after every step.
  float fallSlowFactor = 1.0f;
  static constexpr float kGroundProbe = 0.02f;  // ground is detected this far below the feet
  static constexpr float kWallProbe = 0.05f;    // walls are detected this far beside the body

  const ControllerState& state() const { return _state; }
  Vec2 speed() const { return velocity; }
  void SetHorizontalForce(float x) { velocity.x = x; }
  void SetVerticalForce(float y) { velocity.y = y; }
  void SetForce(Vec2 v) { velocity = v; }
  void AddForce(Vec2 v) { velocity += v; }
  // Stops all movement now.
  void Stop() { velocity = {0, 0}; }
  // True when a solid is directly beside the body on that side.
  bool TouchingWall(bool right) const;
  // True when the feet rest on a one-way tile or one-way collider (and on no solid).
  bool StandingOnOneWay() const;
  Collider2D* collider() const { return _collider; }

  void Awake() override;
  void PhysicsStep(float dt) override;

 private:
  ControllerState _state;
  Ref<Collider2D> _standingOnRef;  // weak twin of _state.standingOn: it may be destroyed
};

}  // namespace tz

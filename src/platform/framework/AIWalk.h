#pragma once
// Patrol for a walking enemy: walks one way at WalkSpeed and turns around at
// walls (its controller colliding on that side) and, when AvoidFalling, at
// ledges (no solid ground just ahead of its front edge). Drives the
// character's horizontal-movement ability when there is one, otherwise the
// controller's horizontal force directly.
#include "platform/engine/Engine.h"

namespace tz {

class Character;
class CharacterController;
class CharacterHorizontalMovement;

class AIWalk : public Component {
 public:
  float WalkSpeed = 2;          // units/s
  bool AvoidFalling = true;
  bool StartsFacingRight = true;
  float LedgeProbeDepth = 0.5f;  // how far below the feet ground must be

  void Start() override;
  void Update() override;
  void OnDisable() override;
  // Turns around now.
  void ChangeDirection();
  int direction() const { return _direction; }

 private:
  bool GroundAhead() const;
  Character* _character = nullptr;
  CharacterController* _controller = nullptr;
  CharacterHorizontalMovement* _walk = nullptr;
  int _direction = 1;
  int _turnCooldown = 0;  // ticks: lets the body leave a wall before testing again
};

// A flying enemy on a Body2D that moves through everything: back and forth
// along Axis up to Range from where it started (and a vertical sine wobble
// when SineAmplitude > 0). Stops while its Health is dead.
class AIFly : public Body2D {
 public:
  float Speed = 2;       // units/s along Axis
  float Range = 3;       // distance from the start to each turning point
  Vec2 Axis{1, 0};       // direction of travel (normalized on use)
  float SineAmplitude = 0;
  float SineFrequency = 1;  // cycles per second
  bool facingRight = true;  // for the renderer

  AIFly() { collides = false; }
  void Awake() override;
  void PhysicsStep(float dt) override;
  Vec3 origin() const { return _origin; }

 private:
  Vec3 _origin{};
  bool _originSet = false;
  float _along = 0;  // signed distance from the origin along Axis
  int _direction = 1;
  float _time = 0;
};

}  // namespace tz

#pragma once
// A platform that moves along a path of points (offsets from where it starts)
// at Speed, before the characters step (order -10), so that riders are carried
// by its lastDelta. Needs a solid Collider2D on the same object.
#include <vector>

#include "platform/engine/Engine.h"

namespace tz {

class MovingPlatform : public Body2D {
 public:
  enum class CycleOptions { BackAndForth, Loop, OnlyOnce };

  std::vector<Vec3> PathElements{Vec3{0, 0, 0}, Vec3{3, 0, 0}};
  float Speed = 2;  // units/s
  CycleOptions CycleOption = CycleOptions::BackAndForth;
  bool CanMove = true;

  MovingPlatform() {
    order = -10;
    collides = false;
  }
  void Awake() override;
  void PhysicsStep(float dt) override;

  void AuthorizeMovement() { CanMove = true; }
  void ForbidMovement() { CanMove = false; }
  // Back to the first point, moving forward again.
  void ResetPath();

  Vec3 origin() const { return _origin; }
  int currentIndex() const { return _index; }  // index of the point it heads for
  bool endReached() const { return _ended; }

 private:
  void Advance();
  Vec3 _origin{};
  int _index = 0;
  int _direction = 1;
  bool _ended = false;
  bool _originSet = false;
};

}  // namespace tz

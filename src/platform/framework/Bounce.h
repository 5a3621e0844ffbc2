#pragma once
// Makes the Body2D on its object (a dropped item, a projectile) fall and
// bounce: while enabled it pulls the body down by Gravity and, each time the
// body has landed (its last move was stopped from below while not rising),
// sends it up at BounceForce x Damping^bounces. Below MinBounceSpeed it rests.
// The body is made to collide with solids so that it can land.
#include "platform/engine/Engine.h"

namespace tz {

class Bounce : public Component {
 public:
  float BounceForce = 6;        // upward speed of the first bounce, units/s
  float Damping = 0.75f;        // each bounce keeps this fraction of the previous one
  float Gravity = -30;          // units/s^2
  float MinBounceSpeed = 0.5f;  // weaker bounces stop: the body rests

  void Awake() override;
  void OnEnable() override { _bounces = 0; }
  void Update() override;
  int bounces() const { return _bounces; }

 private:
  Body2D* _body = nullptr;
  int _bounces = 0;
};

}  // namespace tz

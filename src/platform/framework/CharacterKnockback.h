#pragma once
// A hit's push on a character: Knock carries it a short fixed distance away
// from what hit it (Distance, at most about a tile) over Duration seconds,
// with a small hop, the walking input ignored meanwhile; then it stops where
// the push ends, however hard the hit was. A character without this ability
// takes a hit's knock-back force as a velocity (DamageOnTouch).
#include "platform/framework/CharacterAbility.h"

namespace tz {

class CharacterKnockback : public CharacterAbility {
 public:
  float Distance = 0.75f;  // units carried away by one hit
  float Duration = 0.15f;  // seconds the push lasts
  float MaxHop = 4.0f;     // the most upward speed a hit gives

  // Pushes away toward `side` (+1 right, -1 left) with an upward speed of
  // min(hop, MaxHop) (none for 0 or less). A new hit starts a new push.
  void Knock(float side, float hop);
  bool knocking() const { return _left > 0 || _stopNext; }

  void ProcessAbility() override;
  void ResetAbility() override;

 private:
  void Stop();
  float _side = 0;
  float _left = 0;  // distance still to go
  bool _stopNext = false;  // the push has gone its distance: stop on the next tick
};

}  // namespace tz

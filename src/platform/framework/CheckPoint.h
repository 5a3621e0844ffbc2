#pragma once
// A respawn point. Its trigger collider (added by the scene builder) makes it
// the level's current checkpoint when a "Player"-tagged object enters, unless
// a checkpoint of higher order is already current.
#include "platform/engine/Engine.h"
#include "platform/framework/Character.h"

namespace tz {

class CheckPoint : public Component {
 public:
  tz::FacingDirection FacingDirection = tz::FacingDirection::Right;
  int CheckPointOrder = 0;
  bool activated = false;  // the renderer shows the lit flag

  void OnTriggerEnter2D(Collider2D* other) override;
  // Puts the character here, facing FacingDirection.
  void SpawnPlayer(Character* c);
  // Marks it lit (and sets the Animator bool "Activated" if there is one).
  void SetActivated(bool on);
};

}  // namespace tz

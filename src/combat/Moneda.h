#pragma once
// A coin: touched by the player it adds PointsToAdd to the run's coins, plays
// its pick-up feedback and (by default) switches itself off.
#include "platform/engine/Engine.h"
#include "platform/fx/FeedbackPlayer.h"

class Moneda : public tz::Component {
 public:
  int PointsToAdd = 10;
  tz::Ref<tz::FeedbackPlayer> PickFeedbacks;
  bool DisableObjectOnPick = true;
  bool DisableRendererOnPick = false;  // kept for the scenes, not read
  bool DisableColliderOnPick = false;  // kept for the scenes, not read

  void OnTriggerEnter2D(tz::Collider2D* other) override;
};

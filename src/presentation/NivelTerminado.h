#pragma once
// The finish of the level-end love scene: when the heart (tag
// "EventosColision", marker number 5) arrives, the character kisses, and 1.2 s
// later the heart is removed, the final effects play and the level theme
// comes back. It fires once.
#include "platform/engine/Engine.h"
#include "platform/engine/Physics2D.h"
#include "platform/fx/FeedbackPlayer.h"

class NivelTerminado : public tz::Component {
 public:
  bool _enabled = true;
  tz::Ref<tz::GameObject> _heart;          // the object that arrived
  tz::Ref<tz::FeedbackPlayer> _feedFinal;  // scene

  NivelTerminado();
  void OnTriggerEnter2D(tz::Collider2D* other) override;
  void DisableHeart();

  static constexpr float kHeartDelay = 1.2f;  // seconds from arrival to removal
};

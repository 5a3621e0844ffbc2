#pragma once
// A health potion: touched by the player it heals `_cantidadVida` of the
// maximum health (cut toward zero, capped at the maximum), plays its feedback
// and switches itself off, also when the player's health was already full.
#include "platform/engine/Engine.h"
#include "platform/fx/FeedbackPlayer.h"

class Pocion : public tz::Component {
 public:
  float _cantidadVida = 0;  // fraction of the maximum health: 0.25 heals a quarter
  tz::Ref<tz::FeedbackPlayer> _RecoverFeedbacks;

  void OnTriggerEnter2D(tz::Collider2D* other) override;
};

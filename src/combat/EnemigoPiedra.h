#pragma once
// The stone enemy: drops a falling spike above the player, at the player's x
// and the height `_yValue`. PrepareSpike (bound to its attack animation) logs
// "disparo" and drops the spike one second later. Space drops one at once
// (a debug shortcut).
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Ui.h"
#include "platform/fx/FeedbackPlayer.h"

class EnemigoPiedra : public tz::Component {
 public:
  tz::Prefab _spikeRight;
  tz::Prefab _spikeLeft;
  float _yValue = 0;

  // Kept for the scenes, not read.
  tz::Ref<tz::FeedbackPlayer> _spawner;
  tz::Ref<tz::SpriteRenderer> _sprite;
  std::string _normal, _preAtk;
  float _timePreAtk = 0;

  EnemigoPiedra();
  void Update() override;

  void SpawnearSpikeRight();
  void SpawnearSpikeLeft();
  void PrepareSpike();

 private:
  void Spawn(const tz::Prefab& spike, const char* which);
};

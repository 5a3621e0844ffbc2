#pragma once
// The assist options in a level: at the start the lives keeper is topped up
// to the extra lives asked for and the player is made immune to damage when
// invincibility is on (falls still cost a life); the game speed is the
// engine's (GameOptions). A run that had any assist on at any moment is
// marked: the end panel's AssistMark label says so. Stars still count.
#include "platform/engine/Engine.h"
#include "platform/engine/EngineRef.h"

namespace tazu {

class AssistRun : public tz::Component {
 public:
  static inline tz::EngineRef<AssistRun> _instance;
  // True when the current level's run has had an assist on.
  static bool UsedThisRun();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void ApplyInvincibility();
  bool _used = false;
  bool _invincible = false;
};

// On an end-panel label: shows the assist mark when the run used assists.
class AssistMark : public tz::Component {
 public:
  void Start() override;
};

}  // namespace tazu

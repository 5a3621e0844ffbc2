#pragma once
// The first boss's fight once it is awake (its health no longer invulnerable):
// a readable loop of two attacks, each followed by a tired pause in which it
// can be hurt. While it attacks its health is immune. Every attack is told
// first: the warning pose, the sprite blinking red under a "!" and the tell
// sound, at least `_warnTime` before anything of it can hurt (the landing's
// stones hang blinking under the ceiling for `_stoneHang` before they fall).
//   rest -> charge warning -> charge across the arena -> rest
//        -> crouch -> jump -> landing drops stones over the arena -> rest ...
// The boss moves by its own transform between `_minX` and `_maxX` (the arena's
// floor), so the charge stops at the walls.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Prefab.h"

namespace tz {
class Health;
class SpriteRenderer;
class FeedbackPlayer;
}  // namespace tz

class BossPattern : public tz::Component {
 public:
  enum class Phase { Asleep, Rest, ChargeWarn, Charge, JumpWarn, Jump };
  static constexpr float kHitFlash = 0.12f;  // seconds a hit shows white

  float _minX = 0, _maxX = 10;   // arena floor in world x
  float _restTime = 2.2f;        // seconds the boss stands tired (vulnerable)
  float _warnTime = 0.7f;        // seconds of warning before an attack
  float _chargeSpeed = 9.0f;     // units per second
  float _jumpTime = 1.1f;        // seconds in the air
  float _jumpHeight = 5.0f;
  int _stones = 5;               // stones dropped by a landing
  float _stoneY = 10;            // world y the stones fall from
  float _stoneHang = 0.6f;       // seconds the stones hang before they fall
  tz::Prefab _stone;
  tz::Ref<tz::Health> _health;
  tz::Ref<tz::SpriteRenderer> _sprite;
  tz::Ref<tz::FeedbackPlayer> _tellFeed;  // played as each attack's warning starts (optional)
  tz::Ref<tz::GameObject> _tellMark;      // shown over the boss while it warns (optional)
  std::string _spriteBase = "boss";  // sprites <base>.idle.N, .tired, .warn, .charge, .jump

  void Start() override;
  void Update() override;

  Phase phase() const { return _phase; }
  int attacksDone() const { return _attacks; }
  // True while the boss shows an attack's warning.
  bool telling() const { return _phase == Phase::ChargeWarn || _phase == Phase::JumpWarn; }

 private:
  void Enter(Phase p);
  void DropStones();
  float PlayerX() const;

  Phase _phase = Phase::Asleep;
  float _t = 0;
  float _groundY = 0;
  float _dir = -1;
  float _jumpFromX = 0, _jumpToX = 0;
  int _attacks = 0;
};

#pragma once
// The final boss's fight once it is awake (its health no longer invulnerable).
// Every attack is announced by a pose held for a moment and is followed by a
// tired rest, the only time it can be hurt.
//
// Phase one, a loop of two attacks:
//   rest -> volley warning -> bolts skim the floor toward the player -> rest
//        -> rise over the player -> hover (warning) -> slam down, a shockwave
//           runs along the floor both ways -> rest ...
// Phase two, once its health is at half or less: it roars (guarded), then
// rests and warnings are shorter, bolts and waves faster and more of them, and
// a third attack joins the loop:
//        -> rain warning -> two waves of orbs fall over the arena, the second
//           between the first one's gaps -> rest ...
// The boss moves by its own transform between `_minX` and `_maxX` (the arena's
// floor); its shots are templates spawned with a BossShot that moves them.
// Every attack is told first (its pose, the sprite blinking red under a "!",
// the tell sound) at least the phase's warning time before it can hurt; rising
// to the slam its touch hurts nothing.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Math.h"

namespace tz {
class Health;
class SpriteRenderer;
class FeedbackPlayer;
class DamageOnTouch;
}  // namespace tz

// Moves a boss's shot at a steady velocity and switches it off once it runs
// into something solid in its way or its time is up.
class BossShot : public tz::Component {
 public:
  tz::Vec2 velocity{0, 0};  // units per second
  float life = 6;           // seconds before it fades on its own

  void Start() override;
  void Update() override;
};

class BossFinalPattern : public tz::Component {
 public:
  enum class Phase { Asleep, Rest, Roar, VolleyWarn, Volley, Rise, Hover, Slam, RainWarn, Rain };

  // Tunables of one phase.
  struct Tempo {
    float restTime;    // seconds tired (vulnerable) after an attack
    float warnTime;    // seconds of warning pose before an attack
    int bolts;         // bolts of a volley
    float boltGap;     // seconds between bolts
    float boltSpeed;   // units per second
    float waveSpeed;   // units per second of the slam's shockwaves
  };
  Tempo _calm{2.4f, 0.8f, 3, 0.45f, 6.0f, 6.0f};
  Tempo _furious{1.7f, 0.55f, 5, 0.32f, 8.0f, 8.5f};

  float _minX = 0, _maxX = 10;  // arena floor in world x
  float _ceilingY = 10;         // world y the orbs fall from
  float _hoverHeight = 4.5f;    // units above the floor of the slam's hover
  float _riseTime = 0.7f;       // seconds to rise and glide over the player
  float _slamSpeed = 16;        // units per second of the drop
  float _roarTime = 1.4f;       // seconds of the phase-two roar
  float _rainGap = 0.9f;        // seconds between the two waves of orbs
  float _orbSpacing = 2;        // units between orbs of one wave
  float _boltHeight = 0.45f;    // units above the floor a bolt flies
  tz::Prefab _bolt, _wave, _orb;
  tz::Health* _health = nullptr;
  tz::SpriteRenderer* _sprite = nullptr;
  tz::Ref<tz::FeedbackPlayer> _roarFeed;  // the phase-two roar (optional)
  tz::Ref<tz::FeedbackPlayer> _slamFeed;  // the slam's landing (optional)
  tz::Ref<tz::FeedbackPlayer> _tellFeed;  // played as each attack's warning starts (optional)
  tz::Ref<tz::GameObject> _tellMark;      // shown over the boss while it warns (optional)
  tz::Ref<tz::DamageOnTouch> _touch;      // its body's touch, off while it rises to the slam (optional)
  std::string _spriteBase = "boss2";  // sprites <base>.idle.0, .tired, .cast, .rise, .slam, .rage

  void Start() override;
  void Update() override;

  Phase phase() const { return _phase; }
  bool furious() const { return _enraged; }
  int attacksDone() const { return _attacks; }
  const Tempo& tempo() const { return _enraged ? _furious : _calm; }
  // True while the boss shows an attack's warning (the slam's: rising and hovering).
  bool telling() const {
    return _phase == Phase::VolleyWarn || _phase == Phase::Rise || _phase == Phase::Hover || _phase == Phase::RainWarn;
  }
  static constexpr float kHitFlash = 0.12f;  // seconds a hit shows white

 private:
  void Enter(Phase p);
  void NextAttack();
  void FireBolt();
  void Shockwaves();
  void RainWave(int wave);
  tz::GameObject* Spawn(const tz::Prefab& prefab, tz::Vec3 at, tz::Vec2 velocity);
  float PlayerX() const;

  Phase _phase = Phase::Asleep;
  float _t = 0;
  float _groundY = 0;
  float _dir = -1;  // facing: -1 left, +1 right
  float _riseFromX = 0, _riseToX = 0;
  int _shots = 0;   // bolts fired / orb waves dropped in the current attack
  int _attacks = 0;
  int _cycle = 0;   // position in the phase's attack loop
  bool _enraged = false;
};

/*
 * Runs the boss as a state machine on a phase timer. Update advances the timer and decides when a
 * phase ends; Enter makes the change, resetting the timer and shot count and setting the guard,
 * pose, touch and facing. Each attack ends in Rest, from which NextAttack picks the next one.
 * Attacks spawn templates through Spawn, which hands the velocity to the shot's BossShot; from
 * then on the shot moves and removes itself.
 */
#include "combat/BossFinalPattern.h"

#include <algorithm>

#include "core/Personaje.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Physics2D.h"
#include "platform/engine/Ui.h"
#include "platform/framework/DamageOnTouch.h"
#include "platform/framework/Health.h"
#include "platform/fx/FeedbackPlayer.h"

// --- BossShot ---

void BossShot::Start() {
  // Only logged here; the first Update then destroys the shot, since nothing could move it.
  if (!gameObject()->GetComponent<tz::Body2D>()) tz::Debug::Log("BossShot on \"" + gameObject()->name() + "\" has no Body2D");
}

void BossShot::Update() {
  life -= engine().time().deltaTime;
  auto* body = gameObject()->GetComponent<tz::Body2D>();
  const tz::MoveResult m = body ? body->lastMove() : tz::MoveResult{};
  // Only contact on the side it is heading for counts, so a wave running along the floor is not
  // stopped by the floor below it.
  const bool blocked = (velocity.x < 0 && m.left) || (velocity.x > 0 && m.right) || (velocity.y < 0 && m.below) ||
                       (velocity.y > 0 && m.above);
  if (life <= 0 || blocked || !body) {
    engine().Destroy(gameObject());
    return;
  }
  // Written again each frame, so whatever the body did to its velocity in between does not last.
  body->velocity = velocity;
}

// --- BossFinalPattern ---

void BossFinalPattern::Start() { _groundY = gameObject()->position().y; }

float BossFinalPattern::PlayerX() const {
  if (Personaje* p = Personaje::_instance.Get()) return p->gameObject()->position().x;
  // With no player the aim is the arena's middle: 5 for a floor from 0 to 10.
  return (_minX + _maxX) / 2;
}

void BossFinalPattern::Enter(Phase p) {
  _phase = p;
  _t = 0;
  _shots = 0;
  // Hurt only while tired: every attack and the roar are guarded.
  if (_health) _health->ImmuneToDamage = p != Phase::Rest;
  const char* look = "idle.0";
  switch (p) {
    case Phase::Asleep: look = "idle.0"; break;
    case Phase::Rest: look = "tired"; break;
    case Phase::Roar: look = "rage"; break;
    case Phase::VolleyWarn:
    case Phase::Volley:
    case Phase::RainWarn:
    case Phase::Rain: look = "cast"; break;
    case Phase::Rise:
    case Phase::Hover: look = "rise"; break;
    case Phase::Slam: look = "slam"; break;
  }
  if (_sprite) _sprite->sprite = _spriteBase + "." + look;
  // Hover is left out because it continues the warning that Rise began, so the slam is told once.
  if (p == Phase::VolleyWarn || p == Phase::Rise || p == Phase::RainWarn)
    if (tz::FeedbackPlayer* f = _tellFeed.Get()) f->PlayFeedbacks();
  if (tz::DamageOnTouch* touch = _touch.Get()) touch->SetEnabled(p != Phase::Rise && p != Phase::Hover);
  const float x = gameObject()->position().x;
  // Facing is fixed as the warning starts; a player who crosses over afterwards is not followed.
  if (p == Phase::VolleyWarn || p == Phase::Rise || p == Phase::RainWarn) _dir = PlayerX() < x ? -1.0f : 1.0f;
  if (p == Phase::Rise) {
    _riseFromX = x;
    // The landing spot is also chosen now, which gives the player the rise and the hover to leave
    // it.
    _riseToX = std::clamp(PlayerX(), _minX, _maxX);
  }
  if (p == Phase::Roar) {
    // Switches tempo() to the furious values and keeps Rest from roaring again; the loop restarts
    // at the volley.
    _enraged = true;
    _cycle = 0;
    tz::Debug::Log("jefe furioso");
    if (tz::FeedbackPlayer* f = _roarFeed.Get()) f->PlayFeedbacks();
  }
  // Must follow the reset of _shots above, as the first wave counts itself there.
  if (p == Phase::Rain) RainWave(0);
}

void BossFinalPattern::NextAttack() {
  // Phase one: volley, slam. Phase two: volley, slam, rain.
  const int loop = _enraged ? 3 : 2;
  // While calm the remainder is 0 or 1, so rain is never picked; once enraged it runs 0, 1, 2, 0.
  const int which = _cycle++ % loop;
  Enter(which == 0 ? Phase::VolleyWarn : which == 1 ? Phase::Rise : Phase::RainWarn);
}

tz::GameObject* BossFinalPattern::Spawn(const tz::Prefab& prefab, tz::Vec3 at, tz::Vec2 velocity) {
  if (!prefab) return nullptr;
  tz::GameObject* o = engine().Instantiate(prefab, at);
  if (!o) return nullptr;
  if (auto* shot = o->GetComponent<BossShot>()) shot->velocity = velocity;
  if (auto* sr = o->GetComponent<tz::SpriteRenderer>()) sr->flipX = velocity.x > 0;
  return o;
}

void BossFinalPattern::FireBolt() {
  // Counted even if nothing spawns, so a volley without a template still ends.
  ++_shots;
  const tz::Vec3 pos = gameObject()->position();
  Spawn(_bolt, {pos.x + _dir * 1.4f, _groundY + _boltHeight, 0}, {_dir * tempo().boltSpeed, 0});
}

void BossFinalPattern::Shockwaves() {
  const tz::Vec3 pos = gameObject()->position();
  for (float side : {-1.0f, 1.0f})
    Spawn(_wave, {pos.x + side * 1.5f, _groundY + 0.35f, 0}, {side * tempo().waveSpeed, 0});
}

void BossFinalPattern::RainWave(int wave) {
  ++_shots;
  // The second wave falls in the middle of the first one's gaps.
  const float start = _minX + 0.5f + (wave % 2) * _orbSpacing / 2;
  // With the default floor and spacing, the first wave falls at 0.5, 2.5 up to 8.5 and the second
  // at 1.5, 3.5 up to 9.5. The spacing must be above zero for the loop to end.
  for (float x = start; x <= _maxX; x += _orbSpacing) Spawn(_orb, {x, _ceilingY, 0}, {0, -7});
}

void BossFinalPattern::Update() {
  if (!_health || _health->isDead()) return;
  const float dt = engine().time().deltaTime;
  _t += dt;
  tz::GameObject* self = gameObject();
  tz::Vec3 pos = self->position();
  if (_sprite) {
    _sprite->flipX = _dir > 0;
    // The warning blinks red under a "!"; a hit flashes it.
    const float sinceHit = static_cast<float>(engine().time().time) - _health->lastDamageTime();
    _sprite->flashWhite = sinceHit < kHitFlash;
    // The parity flips every tenth of a second, starting on red.
    const bool red = telling() && static_cast<int>(_t * 10) % 2 == 0;
    _sprite->color = red ? tz::Tint{1, 0.35f, 0.35f, 1} : tz::Tint::White();
  }
  if (tz::GameObject* mark = _tellMark.Get(); mark && mark->activeSelf() != telling()) mark->SetActive(telling());
  const Tempo& tp = tempo();
  switch (_phase) {
    case Phase::Asleep:
      // The fight starts when the boss can be hurt (the boss music).
      if (!_health->Invulnerable) {
        tz::Debug::Log("jefe despierto");
        Enter(Phase::Rest);
      }
      break;
    case Phase::Rest:
      // Doubling avoids a division: with a maximum of 25, 13 is still calm and 12 roars. The roar
      // goes before the rest timer.
      if (!_enraged && _health->CurrentHealth * 2 <= _health->MaximumHealth) Enter(Phase::Roar);
      else if (_t >= tp.restTime) NextAttack();
      break;
    case Phase::Roar:
      if (_t >= _roarTime) NextAttack();
      break;
    case Phase::VolleyWarn:
      if (_t >= tp.warnTime) Enter(Phase::Volley);
      break;
    case Phase::Volley:
      // Bolt n waits for n gaps: when calm, 0, 0.45 and 0.9 seconds, and the volley ends one gap
      // later at 1.35.
      if (_shots < tp.bolts && _t >= static_cast<float>(_shots) * tp.boltGap) FireBolt();
      if (_shots >= tp.bolts && _t >= static_cast<float>(tp.bolts) * tp.boltGap) {
        ++_attacks;
        tz::Debug::Log("jefe lanza");
        Enter(Phase::Rest);
      }
      break;
    case Phase::Rise: {
      const float k = std::min(_t / _riseTime, 1.0f);
      pos.x = _riseFromX + (_riseToX - _riseFromX) * k;
      // Height eases out while x moves evenly: at half time it is already at three quarters, 3.375
      // of 4.5 units.
      pos.y = _groundY + _hoverHeight * k * (2 - k);
      self->SetPosition(pos);
      if (k >= 1) Enter(Phase::Hover);
      break;
    }
    case Phase::Hover:
      if (_t >= tp.warnTime) Enter(Phase::Slam);
      break;
    case Phase::Slam:
      pos.y -= _slamSpeed * dt;
      // Clamped to the floor because one frame's drop can overshoot it.
      if (pos.y <= _groundY) {
        pos.y = _groundY;
        self->SetPosition(pos);
        ++_attacks;
        tz::Debug::Log("jefe golpea");
        if (tz::FeedbackPlayer* f = _slamFeed.Get()) f->PlayFeedbacks();
        Shockwaves();
        Enter(Phase::Rest);
      } else {
        self->SetPosition(pos);
      }
      break;
    case Phase::RainWarn:
      if (_t >= tp.warnTime) Enter(Phase::Rain);
      break;
    case Phase::Rain:
      // Enter dropped the first wave, so _shots starts at 1; the second falls at 0.9 seconds by
      // default and the phase ends at 1.7.
      if (_shots < 2 && _t >= _rainGap) RainWave(1);
      if (_shots >= 2 && _t >= _rainGap + 0.8f) {
        ++_attacks;
        tz::Debug::Log("jefe lluvia");
        Enter(Phase::Rest);
      }
      break;
  }
}

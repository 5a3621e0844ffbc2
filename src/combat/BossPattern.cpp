/*
 * Runs a boss fight as a state machine: Update advances the phase timer, moves the body and
 * decides when a phase is over, while Enter makes the switch. Enter restarts the timer and sets up
 * what the new phase relies on, such as immunity, pose, charge direction or jump endpoints. The
 * count of finished attacks picks the next one. Without a health component, or once it is dead,
 * Update does nothing.
 */
#include "combat/BossPattern.h"

#include <algorithm>
#include <cmath>

#include "combat/LevelObjectPrefabs.h"
#include "core/Personaje.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/framework/Health.h"
#include "platform/engine/Ui.h"
#include "platform/fx/FeedbackPlayer.h"

// The starting height becomes the floor for each jump, so the boss has to stand on the ground when
// this runs.
void BossPattern::Start() { _groundY = gameObject()->position().y; }

float BossPattern::PlayerX() const {
  if (Personaje* p = Personaje::_instance.Get()) return p->gameObject()->position().x;
  // With no player to aim at, attacks target the middle of the arena.
  return (_minX + _maxX) / 2;
}

void BossPattern::Enter(Phase p) {
  _phase = p;
  _t = 0;
  // Hurt only while tired: every attack is guarded.
  if (_health) _health->ImmuneToDamage = p != Phase::Rest;
  const char* look = "idle.0";
  switch (p) {
    case Phase::Asleep: look = "idle.0"; break;
    case Phase::Rest: look = "tired"; break;
    case Phase::ChargeWarn:
    case Phase::JumpWarn: look = "warn"; break;
    case Phase::Charge: look = "charge"; break;
    case Phase::Jump: look = "jump"; break;
  }
  if (_sprite) _sprite->sprite = _spriteBase + "." + look;
  if (telling())
    if (tz::FeedbackPlayer* f = _tellFeed.Get()) f->PlayFeedbacks();
  // The side is chosen as the warning starts and kept through the charge, so a player who crosses
  // over during the warning is not followed.
  if (p == Phase::ChargeWarn) _dir = PlayerX() < gameObject()->position().x ? -1.0f : 1.0f;
  // The landing point is fixed at take-off, later than the charge's direction, and clamped so the
  // boss cannot land outside the arena.
  if (p == Phase::Jump) {
    _jumpFromX = gameObject()->position().x;
    _jumpToX = std::clamp(PlayerX(), _minX, _maxX);
  }
}

void BossPattern::DropStones() {
  if (!_stone) return;
  // One stone over the player, the others spread evenly over the arena; each
  // hangs a moment, blinking, before it falls.
  auto drop = [this](tz::Vec3 at) {
    if (tz::GameObject* o = engine().Instantiate(_stone, at))
      if (auto* fall = o->GetComponent<tazu::FallingSpike>()) fall->hang = _stoneHang;
  };
  drop({PlayerX(), _stoneY, 0});
  for (int i = 1; i < _stones; ++i) {
    // With the defaults (0 to 10, five stones) this gives x = 1.25, 3.75, 6.25 and 8.75. A single
    // stone skips the loop, so the division by zero is not reached.
    float x = _minX + (_maxX - _minX) * (static_cast<float>(i) - 0.5f) / static_cast<float>(_stones - 1);
    drop({x, _stoneY + 0.6f * static_cast<float>(i % 2), 0});
  }
}

void BossPattern::Update() {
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
    // The colour changes every tenth of a second, and since the timer restarts with the phase, a
    // warning begins red.
    const bool red = telling() && static_cast<int>(_t * 10) % 2 == 0;
    _sprite->color = red ? tz::Tint{1, 0.35f, 0.35f, 1} : tz::Tint::White();
  }
  if (tz::GameObject* mark = _tellMark.Get(); mark && mark->activeSelf() != telling()) mark->SetActive(telling());
  switch (_phase) {
    case Phase::Asleep:
      // The fight starts when the boss can be hurt (the boss music).
      if (!_health->Invulnerable) {
        tz::Debug::Log("jefe despierto");
        Enter(Phase::Rest);
      }
      break;
    case Phase::Rest:
      // An even count of finished attacks leads to a charge, an odd one to a jump: 0 charges, 1
      // jumps, 2 charges.
      if (_t >= _restTime) Enter(_attacks % 2 == 0 ? Phase::ChargeWarn : Phase::JumpWarn);
      break;
    case Phase::ChargeWarn:
    case Phase::JumpWarn:
      if (_t >= _warnTime) Enter(_phase == Phase::ChargeWarn ? Phase::Charge : Phase::Jump);
      break;
    case Phase::Charge: {
      pos.x += _dir * _chargeSpeed * dt;
      // Tested before the clamp, so a frame that overshoots the wall still ends the charge.
      bool wall = pos.x <= _minX || pos.x >= _maxX;
      pos.x = std::clamp(pos.x, _minX, _maxX);
      self->SetPosition(pos);
      if (wall) {
        ++_attacks;
        tz::Debug::Log("jefe embiste");
        Enter(Phase::Rest);
      }
      break;
    }
    case Phase::Jump: {
      // Capped at 1 so a long last frame lands exactly on the target x and on the ground.
      float k = std::min(_t / _jumpTime, 1.0f);
      pos.x = _jumpFromX + (_jumpToX - _jumpFromX) * k;
      // A parabola that is zero at both ends and peaks halfway: with height 5, k = 0.25 gives 3.75
      // and k = 0.5 gives 5.
      pos.y = _groundY + 4 * _jumpHeight * k * (1 - k);
      self->SetPosition(pos);
      if (k >= 1) {
        ++_attacks;
        tz::Debug::Log("jefe salta");
        DropStones();
        Enter(Phase::Rest);
      }
      break;
    }
  }
}

/*
 * Runs a weapon as a state machine that Update advances through ProcessWeaponState. Input and
 * interrupt calls only change the state, the trigger flag or feedbacks; the shot itself happens
 * when the machine reaches its use state and calls the virtual WeaponUse. One _counter times the
 * delay before use, the gap between uses and the reload, so it is loaded just before each of those
 * states is entered.
 */
#include "platform/framework/Weapon.h"

#include "platform/framework/Character.h"
#include "platform/framework/CharacterHandleWeapon.h"
#include "platform/framework/Timed.h"
#include "platform/fx/FeedbackPlayer.h"

namespace tz {

namespace {
// Timers count down by a fixed tick that does not divide every duration
// exactly; a hair of slack keeps 0.25 s = 15 ticks.
constexpr float kTimerSlack = 1e-4f;
}  // namespace

const char* ToString(Weapon::WeaponState s) {
  using S = Weapon::WeaponState;
  switch (s) {
    case S::WeaponIdle: return "WeaponIdle";
    case S::WeaponStart: return "WeaponStart";
    case S::WeaponDelayBeforeUse: return "WeaponDelayBeforeUse";
    case S::WeaponUse: return "WeaponUse";
    case S::WeaponDelayBetweenUses: return "WeaponDelayBetweenUses";
    case S::WeaponStop: return "WeaponStop";
    case S::WeaponReloadNeeded: return "WeaponReloadNeeded";
    case S::WeaponReloadStart: return "WeaponReloadStart";
    case S::WeaponReload: return "WeaponReload";
    case S::WeaponReloadStop: return "WeaponReloadStop";
    case S::WeaponInterrupted: return "WeaponInterrupted";
  }
  return "?";
}

Weapon::Weapon() {}

void Weapon::Start() {
  if (!_initialized) Initialization();
}

void Weapon::Initialization() { _initialized = true; }

void Weapon::Update() { ProcessWeaponState(engine().time().deltaTime); }

void Weapon::WeaponUse() {
  PlayFeedbacksIfAny(WeaponUsedFeedbacks.Get());
  ++_useCount;
}

void Weapon::WeaponInputStart() {
  // A press outside idle is dropped, not queued, and does not clear _triggerReleased either, so
  // pressing again during the gap does not resume automatic fire.
  if (_state != WeaponState::WeaponIdle) return;
  _triggerReleased = false;
  TurnWeaponOn();
}

// Only records the release. A delay or use under way still completes, and the flag is read when
// the gap between uses ends.
void Weapon::WeaponInputStop() { _triggerReleased = true; }

void Weapon::TurnWeaponOn() {
  PlayFeedbacksIfAny(WeaponStartFeedbacks.Get());
  _state = WeaponState::WeaponStart;
}

void Weapon::TurnWeaponOff() {
  // This guard keeps the stop feedbacks from playing again for a weapon that is already stopping
  // or idle.
  if (_state == WeaponState::WeaponIdle || _state == WeaponState::WeaponStop) return;
  PlayFeedbacksIfAny(WeaponStopFeedbacks.Get());
  _triggerReleased = true;
  _state = WeaponState::WeaponStop;
}

void Weapon::InitiateReloadWeapon() {
  if (_state != WeaponState::WeaponIdle) return;
  _state = WeaponState::WeaponReloadStart;
}

void Weapon::ResetWeapon() {
  // Goes straight to idle, skipping WeaponStop and its feedbacks.
  _state = WeaponState::WeaponIdle;
  _counter = 0;
  _triggerReleased = true;
}

void Weapon::Interrupt() {
  if (_state == WeaponState::WeaponIdle) return;
  // The next ProcessWeaponState turns this into a normal stop, so the stop feedbacks still play.
  _state = WeaponState::WeaponInterrupted;
}

void Weapon::SetOwner(Character* owner, CharacterHandleWeapon* handler) {
  _owner = owner;
  _handler = handler;
}

Character* Weapon::Owner() const { return _owner.Get(); }
CharacterHandleWeapon* Weapon::CharacterHandleWeaponOwner() const { return _handler.Get(); }

void Weapon::FlipWeapon() {
  Flipped = !Flipped;
  if (MirrorPositionOnFlip) {
    Vec3 p = gameObject()->localPosition();
    p.x = -p.x;
    gameObject()->SetLocalPosition(p);
  }
}

void Weapon::ProcessWeaponState(float dt) {
  using S = WeaponState;
  // A few transitions chain within one tick (start -> use); bounded.
  for (int step = 0; step < 4; ++step) {
    switch (_state) {
      case S::WeaponIdle:
        return;
      case S::WeaponStart:
        if (DelayBeforeUse > 0) {
          _counter = DelayBeforeUse;
          _state = S::WeaponDelayBeforeUse;
          return;  // counting starts next tick
        }
        _state = S::WeaponUse;
        continue;
      case S::WeaponDelayBeforeUse:
        _counter -= dt;
        if (_counter > kTimerSlack) return;
        _state = S::WeaponUse;
        continue;
      case S::WeaponUse:
        WeaponUse();
        // Loaded in the tick of the shot but first reduced in the next one. With 0.25 s at 60
        // ticks per second, the counter runs out 15 ticks later and held automatic fire shoots in
        // that same tick.
        _counter = TimeBetweenUses;
        if (_state == S::WeaponUse) _state = S::WeaponDelayBetweenUses;  // WeaponUse may stop it
        return;
      case S::WeaponDelayBetweenUses:
        _counter -= dt;
        if (_counter > kTimerSlack) return;
        if (TriggerMode == TriggerModes::Auto && !_triggerReleased) {
          _state = S::WeaponUse;
          continue;
        }
        // Enters WeaponStop now and idle on the next tick, so a new press is refused until then.
        TurnWeaponOff();
        return;
      case S::WeaponStop:
        _state = S::WeaponIdle;
        return;
      case S::WeaponReloadNeeded:
        _state = S::WeaponReloadStart;
        continue;
      case S::WeaponReloadStart:
        PlayFeedbacksIfAny(WeaponReloadFeedbacks.Get());
        // Set once on entry; the reload state then counts it down from the next tick.
        _counter = ReloadTime;
        _state = S::WeaponReload;
        return;
      case S::WeaponReload:
        _counter -= dt;
        if (_counter > kTimerSlack) return;
        _state = S::WeaponReloadStop;
        return;
      case S::WeaponReloadStop:
        _state = S::WeaponIdle;
        return;
      case S::WeaponInterrupted:
        TurnWeaponOff();
        return;
    }
  }
}

}  // namespace tz

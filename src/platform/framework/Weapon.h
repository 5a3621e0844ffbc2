#pragma once
// Base of the weapons a character holds (a component on a weapon object,
// usually a child of the character). The handler ability (CharacterHandleWeapon)
// starts and stops it; Update runs its state machine:
//
//   Idle --input start--> Start -> DelayBeforeUse (when DelayBeforeUse > 0) -> Use
//   Use: WeaponUse() once -> DelayBetweenUses
//   DelayBetweenUses, after TimeBetweenUses: Auto with the trigger still held
//     -> Use again; otherwise -> Stop
//   Stop -> Idle (next tick)
//
// Releasing the trigger in DelayBeforeUse / DelayBetweenUses stops the weapon
// when the matching ...ReleaseInterruption option is on (through the handler's
// ShootStop). Reload: ReloadStart -> Reload (ReloadTime) -> ReloadStop -> Idle.
#include <string>

#include "platform/engine/Engine.h"

namespace tz {

class Character;
class CharacterHandleWeapon;
class FeedbackPlayer;

class Weapon : public Component {
 public:
  enum class WeaponState {
    WeaponIdle, WeaponStart, WeaponDelayBeforeUse, WeaponUse, WeaponDelayBetweenUses, WeaponStop,
    WeaponReloadNeeded, WeaponReloadStart, WeaponReload, WeaponReloadStop, WeaponInterrupted
  };
  enum class TriggerModes { SemiAuto, Auto };

  std::string WeaponID;
  TriggerModes TriggerMode = TriggerModes::SemiAuto;
  float DelayBeforeUse = 0;
  bool DelayBeforeUseReleaseInterruption = true;
  float TimeBetweenUses = 0.25f;
  bool TimeBetweenUsesReleaseInterruption = true;
  float ReloadTime = 0;
  bool Flipped = false;                  // true while the owner faces left
  bool FlipWeaponOnCharacterFlip = true;
  bool MirrorPositionOnFlip = true;      // FlipWeapon also mirrors the local x position
  Ref<FeedbackPlayer> WeaponStartFeedbacks;
  Ref<FeedbackPlayer> WeaponUsedFeedbacks;
  Ref<FeedbackPlayer> WeaponStopFeedbacks;
  Ref<FeedbackPlayer> WeaponReloadFeedbacks;

  Weapon();
  void Start() override;
  void Update() override;

  // Set-up step (the handler calls it on equip; Start calls it when nobody
  // did). May run more than once.
  virtual void Initialization();
  // One use (one shot / one swing). Derived weapons call the base first.
  virtual void WeaponUse();

  // Trigger pressed: from Idle, turns the weapon on.
  void WeaponInputStart();
  // Trigger no longer held: an Auto weapon stops after its current delay.
  void WeaponInputStop();
  // Trigger released this tick (hook for derived weapons; nothing by default).
  virtual void WeaponInputReleased() {}
  void TurnWeaponOn();
  void TurnWeaponOff();
  // Asks for a reload (from Idle).
  void InitiateReloadWeapon();
  // Stops whatever it is doing and goes back to Idle at once (respawn).
  void ResetWeapon();
  void Interrupt();

  WeaponState state() const { return _state; }
  void SetOwner(Character* owner, CharacterHandleWeapon* handler);
  Character* Owner() const;
  CharacterHandleWeapon* CharacterHandleWeaponOwner() const;
  // Toggles Flipped (and mirrors the local x position when asked).
  virtual void FlipWeapon();
  bool initialized() const { return _initialized; }
  int useCount() const { return _useCount; }
  bool triggerReleased() const { return _triggerReleased; }

 protected:
  // Runs the state machine one tick of dt seconds.
  void ProcessWeaponState(float dt);
  Ref<Character> _owner;
  Ref<CharacterHandleWeapon> _handler;
  bool _initialized = false;

 private:
  WeaponState _state = WeaponState::WeaponIdle;
  float _counter = 0;
  bool _triggerReleased = true;
  int _useCount = 0;
};

const char* ToString(Weapon::WeaponState s);

}  // namespace tz

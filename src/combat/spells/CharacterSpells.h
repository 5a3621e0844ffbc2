#pragma once
// The game's spell abilities. All four share one shape (CharacterSpell): the
// input step starts a cast when the spell's button goes down; DoSomething runs
// the guards (permitted, condition normal, grounded for the meteor, not
// gripping) and then LanzarSkill; the cast ends by delayed calls by name. The
// abilities have no cost or cooldown of their own: the skill button's ring
// (BotonBehaviour) is the cooldown.
//
//   CharacterFuego   "Fire"      cast Fire, spread pattern on automatic fire;
//                                "BackIdle" 0.25 s, "StopSpits" 2.2 s
//   CharacterFire    "Fire"      cast Fire; "BackIdle" 0.2 s fires _fireBullet
//   CharacterJupiter "Jupiter"   cast Jupiter; "BackIdle" 0.2 s fires _fireBullet
//   CharacterMeteor  "Particula" start feedback only, needs the ground
//
// The casts are the framework's casting state with the game's traits table
// (kSpellCasts): both hold off the dash and wall clinging, and only their own
// "BackIdle" ends them.
#include <string>

#include "platform/framework/CharacterAbility.h"
#include "platform/framework/Casting.h"

namespace tz {
class BulletEmitter;
class SpreadPattern;
}  // namespace tz

inline constexpr const char* kCastFire = "Fire";
inline constexpr const char* kCastJupiter = "Jupiter";
// Puts the game's casts into `table` (once; a cast already there is kept).
void DefineSpellCasts(tz::CastTable& table);

class CharacterSpell : public tz::CharacterAbility {
 public:
  // Name of the animator boolean this spell drives, and its id once registered.
  std::string _todoParameterName;
  int _todoAnimationParameter = -1;

  void HandleInput() override;
  void InitializeAnimatorParameters() override;
  void UpdateAnimator() override;
  void ResetAbility() override;

  // The guarded start of a cast.
  virtual void DoSomething();
  // The cast itself.
  virtual void LanzarSkill() = 0;

 protected:
  // Input button that starts the cast.
  virtual const char* Button() const = 0;
  // The meteor only casts on the ground.
  virtual bool NeedsGround() const { return false; }
  // A "Jupiter" released this same frame first puts the character back to idle.
  virtual bool ChecksJupiterRelease() const { return true; }
  // Value of the animator boolean this frame.
  virtual bool AnimatorCondition() const;
  // The reset step writes false to the boolean (all but the meteor).
  virtual bool ResetsAnimator() const { return true; }
  void SetState(tz::MovementState s);
  // Starts the cast `name` (one of the kCast names).
  void Cast(const char* name);
  // Fires one shot of `emitter`, facing the way the character faces; logs a
  // line when it is missing.
  void ShootOnce(tz::BulletEmitter* emitter);
};

class CharacterFuego : public CharacterSpell {
 public:
  tz::Ref<tz::BulletEmitter> _fireBullet;  // held, never used
  tz::Ref<tz::SpreadPattern> _spread;      // switched to automatic fire during the cast; may be absent

  CharacterFuego();
  void LanzarSkill() override;
  void BackIdle();
  void StopSpits();

 protected:
  const char* Button() const override { return "Fire"; }
};

class CharacterFire : public CharacterSpell {
 public:
  tz::Ref<tz::BulletEmitter> _fireBullet;  // fires one shot at BackIdle

  CharacterFire();
  void LanzarSkill() override;
  void BackIdle();

 protected:
  const char* Button() const override { return "Fire"; }
};

class CharacterJupiter : public CharacterSpell {
 public:
  tz::Ref<tz::BulletEmitter> _fireBullet;  // from the scene or JupiterWeapon

  CharacterJupiter();
  void LanzarSkill() override;
  void BackIdle();

 protected:
  const char* Button() const override { return "Jupiter"; }
};

class CharacterMeteor : public CharacterSpell {
 public:
  CharacterMeteor();
  void LanzarSkill() override;

 protected:
  const char* Button() const override { return "Particula"; }
  bool NeedsGround() const override { return true; }
  bool ChecksJupiterRelease() const override { return false; }
  bool AnimatorCondition() const override;
  bool ResetsAnimator() const override { return false; }
};

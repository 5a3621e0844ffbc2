#pragma once
// Small components that tie weapons, projectiles and emitters to the
// character's progression: skill and melee damage follow the bonus damage of
// Personaje, the fire-spit burst lasts by the fire-bolt level, the jupiter
// emitter registers with the jupiter spell, and dropped items are flung and
// then come to rest.
#include <array>
#include <string>

#include "platform/engine/Engine.h"

namespace tz {
class BulletEmitter;
class SpreadPattern;
class DamageOnTouch;
class MeleeWeapon;
class Projectile;
class Bounce;
}  // namespace tz

// Switches a spread pattern to automatic fire for a burst of _time seconds.
class FireSpits : public tz::Component {
 public:
  // Burst length by fire-bolt level 0..8 (seconds).
  static constexpr std::array<float, 9> kDuraciones{0.2f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f, 1.3f, 1.6f, 2.0f};

  tz::Ref<tz::SpreadPattern> _spread;
  bool _canShoot = true;
  float _time = 0.2f;  // scene value, kept for levels outside the table

  FireSpits();
  void Start() override;
  // Sets _time from the table; a level outside it leaves _time (one log line).
  void FireTime(int _tiempo);
  void Disparar();
  void FinDisparo();
};

// Hands its emitter to the character's jupiter spell when it starts.
class JupiterWeapon : public tz::Component {
 public:
  tz::Ref<tz::BulletEmitter> _fireBullet;
  std::string _queArmaEs = "jup\xc3\xacter";  // held, not read
  void Start() override;
};

// Sets a skill projectile's damage once, when it first starts: "firebolt"
// b / 3, any other skill 2 b (b = the character's bonus damage).
class DamageSkill : public tz::Component {
 public:
  std::string _skillname;
  tz::Ref<tz::DamageOnTouch> _dmgOnTouch;
  // The projectile's own damage, added to what the skill's rule gives (0: the
  // rule alone). The fire bolt's rule (bonus / 3) is 0 for a level-1 or
  // level-2 character; its base keeps a bought bolt able to hurt.
  int _danoBase = 0;
  void Start() override;
  static int DamageFor(const std::string& skill, int bonusDamage);
};

// One second after it starts, sets the melee weapon's damage to the bonus damage.
class DamageFisico : public tz::Component {
 public:
  tz::Ref<tz::MeleeWeapon> _meleeWeapon;
  DamageFisico();
  void Start() override;
  void DmgArma();
};

// When it starts, adds the bonus damage to the melee weapon's own damage.
class BonusDamage : public tz::Component {
 public:
  tz::Ref<tz::MeleeWeapon> _arma;
  void Start() override;
};

// Flings a dropped item sideways, then (after two phases of _tiempo seconds)
// switches its projectile and bounce off so that it rests.
class DropForce : public tz::Component {
 public:
  tz::Ref<tz::Projectile> _projectil;
  tz::Ref<tz::Bounce> _bounce;
  float _tiempo = 0.5f;
  // The fling speed is drawn as a whole number 40..59; this turns it into
  // world units per second.
  float _escalaVelocidad = 0.06f;
  void Start() override;
  tz::Routine DetenerBala();
  float lastDirectionX() const { return _x; }

 private:
  float _x = 0;
};

// Marker components with no behaviour.
class FireBoltBullets : public tz::Component {};
class SkillMeteor : public tz::Component {};
class CharSkillMeteor : public tz::Component {};
class CharacterEscudo : public tz::Component {};
class ProjectileDir : public tz::Component {
 public:
  void SpawnVfxFireBolt() {}
  void SkillName() {}
};

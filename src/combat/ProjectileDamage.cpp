/*
 * Ties weapons, projectiles and emitters to the character's state, which is read from Personaje or
 * the saved fire-bolt level as a component starts or a delayed call runs. Damage is written onto
 * the target component as a plain number, so a later change of the bonus does not reach a weapon
 * or projectile already set. Timed steps run through Invoke on names registered with Bind, or
 * through a routine. References are tested where they are used, and a missing one skips that step.
 */
#include "combat/ProjectileDamage.h"

#include <algorithm>

#include "combat/spells/CharacterSpells.h"
#include "core/Personaje.h"
#include "core/ProfileKeys.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/framework/Bounce.h"
#include "platform/framework/DamageOnTouch.h"
#include "platform/framework/MeleeWeapon.h"
#include "platform/framework/Projectile.h"
#include "platform/fx/BulletEmitter.h"

namespace {
// Without a Personaje the bonus counts as 0: BonusDamage then leaves the weapon as it was, while
// DamageFisico sets it to 0.
int CurrentBonusDamage() {
  Personaje* p = Personaje::_instance.Get();
  return p ? p->_bonusDamage : 0;
}
}  // namespace

// --- FireSpits ---

FireSpits::FireSpits() { Bind<&FireSpits::FinDisparo>("FinDisparo"); }

void FireSpits::Start() { FireTime(kFirebolt.Get()); }

// The level is the table index: level 4 gives 0.8 s. A burst already running keeps its length,
// since Disparar passed _time to Invoke when it began.
void FireSpits::FireTime(int _tiempo) {
  if (_tiempo < 0 || _tiempo >= static_cast<int>(kDuraciones.size())) {
    tz::Debug::Log("FireSpits: no burst length for fire-bolt level " + std::to_string(_tiempo) + ", keeping " +
                   std::to_string(_time) + " s");
    return;
  }
  _time = kDuraciones[static_cast<size_t>(_tiempo)];
}

// _canShoot stays false until FinDisparo runs, so calls during a burst are ignored rather than
// prolonging it.
void FireSpits::Disparar() {
  tz::SpreadPattern* s = _spread.Get();
  if (!s || !_canShoot) return;
  tz::Debug::Log("fireskill");
  s->SetFireMode(tz::SpreadPattern::FireMode::Automatic);
  Invoke("FinDisparo", _time);
  _canShoot = false;
}

// Frees _canShoot even if the spread pattern has gone meanwhile.
void FireSpits::FinDisparo() {
  if (tz::SpreadPattern* s = _spread.Get()) s->SetFireMode(tz::SpreadPattern::FireMode::PressToFire);
  _canShoot = true;
}

// --- JupiterWeapon ---

void JupiterWeapon::Start() {
  Personaje* p = Personaje::_instance.Get();
  CharacterJupiter* spell = p ? p->gameObject()->GetComponent<CharacterJupiter>() : nullptr;
  if (!spell) {
    tz::Debug::Log("JupiterWeapon on \"" + gameObject()->name() + "\": the character has no CharacterJupiter");
    return;
  }
  spell->_fireBullet = _fireBullet;
}

// --- DamageSkill ---

int DamageSkill::DamageFor(const std::string& skill, int b) {
  if (skill == "firebolt") return b / 3;
  return SatMul(2, b);
}

void DamageSkill::Start() {
  tz::DamageOnTouch* d = _dmgOnTouch.Get();
  if (!d) {
    tz::Debug::Log("DamageSkill on \"" + gameObject()->name() + "\": no damage-on-touch to set");
    return;
  }
  // With bonus 10 and base 2, "firebolt" gives 2 + 10 / 3 = 5 and another skill 2 + 20 = 22. A
  // negative base counts as 0.
  d->DamageCaused = SatAdd(std::max(0, _danoBase), DamageFor(_skillname, CurrentBonusDamage()));
}

// --- DamageFisico, BonusDamage ---

DamageFisico::DamageFisico() { Bind<&DamageFisico::DmgArma>("DmgArma"); }

void DamageFisico::Start() { Invoke("DmgArma", 1); }

// Replaces the weapon's damage where BonusDamage adds to it: weapon 10 and bonus 15 give 15 here,
// 25 there.
void DamageFisico::DmgArma() {
  if (tz::MeleeWeapon* w = _meleeWeapon.Get()) w->DamageCaused = CurrentBonusDamage();
  else tz::Debug::Log("DamageFisico on \"" + gameObject()->name() + "\": no melee weapon to set");
}

void BonusDamage::Start() {
  if (tz::MeleeWeapon* w = _arma.Get()) w->DamageCaused = SatAdd(w->DamageCaused, CurrentBonusDamage());
  else tz::Debug::Log("BonusDamage on \"" + gameObject()->name() + "\": no melee weapon to raise");
}

// --- DropForce ---

void DropForce::Start() {
  auto& rnd = engine().random();
  int speed = rnd.Range(40, 60);
  _x = rnd.Range(-1.0f, 2.0f);
  if (tz::Projectile* p = _projectil.Get()) {
    p->Speed = static_cast<float>(speed) * _escalaVelocidad;
    p->Direction = {_x, 0, 0};
  }
  StartRoutine(DetenerBala());
}

// With _tiempo 0.5 the bounce weakens at 0.5 s and everything stops at 1 s. The references are
// fetched again after each wait because the objects may have gone.
tz::Routine DropForce::DetenerBala() {
  co_await tz::WaitSeconds(_tiempo);
  if (tz::Bounce* b = _bounce.Get()) b->BounceForce = 2;
  co_await tz::WaitSeconds(_tiempo);
  if (tz::Bounce* b = _bounce.Get()) b->SetEnabled(false);
  if (tz::Projectile* p = _projectil.Get()) p->SetEnabled(false);
  tz::Debug::Log("termino");
}

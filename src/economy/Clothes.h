#pragma once
// Dresses the level character from the chosen equipment (weapon on creation,
// armour and helmet when it starts) and sets its health from the equipment's
// health bonus and the character level; every level-up raises the maximum
// health by 5 and heals fully. A saved name outside the catalogue still goes
// to the sprite slot and adds no bonus.
#include "platform/engine/Engine.h"
#include "platform/engine/Ui.h"
#include "platform/framework/Health.h"

class Personaje;

class Clothes : public tz::Component {
 public:
  int _bonoVida = 0;    // health bonus of the worn armour and helmet
  int _bonoAtaque = 0;  // attack bonus of the worn weapon (kept, not applied to damage)

  tz::Ref<tz::Health> _health;
  tz::Ref<tz::SpriteRenderer> _hairSpr;
  tz::Ref<tz::SpriteResolver> _helmetResolver;
  tz::Ref<tz::SpriteResolver> _chestResolver;
  tz::Ref<tz::SpriteResolver> _leftShoulderResolver;
  tz::Ref<tz::SpriteResolver> _rightShoulderResolver;
  tz::Ref<tz::SpriteResolver> _armaResolver;

  Clothes();
  void Awake() override;
  void Start() override;

  void CheckArmor();
  void ObtencionBono(int _cantidad);
  void SubisteNivel();
  // Raises the health on every level-up of `p` while this component exists.
  void SeguirNivel(Personaje& p);
  void RecibioDamage();
  void CheckHelmet() {}

 private:
  void SetHealthTo(int value);
};

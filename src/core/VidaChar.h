#pragma once
// Starting health of the character from the saved profile ("vidaPj"), and the
// HUD's health label kept in step when the character is hurt.
#include "platform/engine/Engine.h"
#include "platform/framework/Health.h"

class VidaChar : public tz::Component {
 public:
  tz::Ref<tz::Health> _health;

  VidaChar();
  void Start() override;
  // Initial, maximum and current health become `_cantidad`; the HUD follows.
  void SetearVidaInicial(int _cantidad);
  // Bound to the character being hurt: the HUD shows the current health.
  void RecibioDamage();

 private:
  tz::Health* Salud();
};

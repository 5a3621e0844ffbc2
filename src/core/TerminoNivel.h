#pragma once
// The level's finish area: the first "Player" contact ends the run
// successfully (TheManager::DisableUi), then the area switches itself off.
// Terminar does the same without a contact (the end of the love scene).
#include "platform/engine/Engine.h"
#include "platform/engine/Physics2D.h"

class TerminoNivel : public tz::Component {
 public:
  tz::Ref<tz::Collider2D> _boxCol;
  void OnTriggerEnter2D(tz::Collider2D* other) override;
  // Finishes the level unless it is finished already.
  void Terminar();
};

#pragma once
// A test component: hooks its empty handler Hola to the click of `_boton`.
#include "platform/engine/Engine.h"
#include "platform/engine/Ui.h"

class TestBehaviour : public tz::Component {
 public:
  tz::Ref<tz::Button> _boton;

  TestBehaviour();
  void Start() override;
  void Hola() {}
};

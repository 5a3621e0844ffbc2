#pragma once
// Lives label that also puts the lives keeper back to its initial lives when
// it starts (the menus' fresh start).
#include "platform/engine/Engine.h"
#include "platform/engine/Ui.h"

class ResetVida : public tz::Component {
 public:
  tz::Ref<tz::Text> _txtLifes;
  void Start() override;
  void Update() override;

 private:
  bool _reported = false;
};

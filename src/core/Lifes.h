#pragma once
// Lives label: "x" followed by the lives keeper's current lives, every frame.
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Ui.h"

class Lifes : public tz::Component {
 public:
  tz::Ref<tz::Text> _txtLifes;
  void Update() override;

  // "x3" for 3 lives.
  static std::string Texto(int lives) { return "x" + std::to_string(lives); }
  // Writes the label from the lives keeper; logs once per missing piece.
  static void Escribir(const tz::Ref<tz::Text>& label, bool& reported, const char* who);

 private:
  bool _reported = false;
};

#pragma once
// A test component kept in some scenes: grows a number by 10 % on start and
// shows it, grows the "damage" test value, and fills a growing table.
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Ui.h"

class Tescripy : public tz::Component {
 public:
  int numero = 1000;
  tz::Ref<tz::Text> _text;
  // Entry 0 from the scene; ExperienciaPorNivel computes the others.
  std::vector<int> _expPorNivel;

  Tescripy();
  void Start() override;
  // "damage" + 20 % while it is 88 or less, + 10 % above (each cut toward zero).
  void TestAumento();
  void ExperienciaPorNivel();
  void Shooting() {}
};

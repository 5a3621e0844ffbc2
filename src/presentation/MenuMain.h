#pragma once
// The main menu. Registered in `_instance` while it exists; the "daily" ad
// reward adds the menu's `_bonoCoins` to the saved coins once more.
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Ui.h"

class MenuMain : public tz::Component {
 public:
  static tz::Ref<MenuMain> _instance;
  int _bonoCoins = 0;
  tz::Ref<tz::Text> _coinText;

  void Awake() override;
  // "Coins" grows by `_bonoCoins`, the coin label shows the new balance and
  // sound effect 1 plays.
  void BonoExtraCoins();
};

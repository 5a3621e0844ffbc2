#pragma once
// The market panel, opened by the wardrobe when the player lacks coins. It
// switches the music to theme 2 when it starts.
#include "platform/engine/Engine.h"

class MyMarket : public tz::Component {
 public:
  static constexpr int kTemaMercado = 2;

  // The wardrobe's screen controller (scene). Held as a plain component
  // reference: nothing of the market reads it.
  tz::Ref<tz::Component> _intAnim;

  void Start() override;
};

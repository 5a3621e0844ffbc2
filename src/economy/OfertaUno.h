#pragma once
// The coin offer panel, spawned by the coin panel as its own child. Its button
// credits an amount of coins to that coin panel.
#include "platform/engine/Engine.h"

class PostEndStage;

class OfertaUno : public tz::Component {
 public:
  tz::Ref<PostEndStage> _postEnd;  // the nearest coin panel among the offer's parents

  void Start() override;
  // Bound to the offer's button, which passes the amount.
  void MegaOferta(int _cantidad);
};

#pragma once
// The coin offer panel, spawned by the coin panel as its own child. Its button
// credits an amount of coins to that coin panel.
#include "platform/engine/Engine.h"

class PostEndStage;

class OfertaUno : public tz::Component {
 public:
  tz::Ref<PostEndStage> _postEnd;  // the nearest coin panel among the offer's parents
  int _cantidad = 500;              // coins the offer's button credits (scene value)

  OfertaUno();
  void Start() override;
  void MegaOferta(int _cantidad);
  // The offer's button: credits `_cantidad` once and closes the offer.
  void Tomar();
  // Closes the offer without taking it.
  void Cerrar();
};

#pragma once
// The shop's purchase view (ComprasUi) and choose view (ChooseUI): panels of
// identical behaviour, each showing one content panel (0 armour, 1 weapons,
// 2 helmets) and in it one button, whose child index is the item id.
// PanelComprar shows one purchase button of a row at a time.
#include <vector>

#include "platform/engine/Engine.h"

class ShopView : public tz::Component {
 public:
  std::vector<tz::Ref<tz::GameObject>> _contents;  // content panels by category
  int _idContent = 0;                               // content panel shown last
  int _botonId = 0;                                 // button shown last

  // Shows content panel `_id` only. An index outside `_contents` logs one line.
  void MostrarContentCorrecto(int _id);
  // Shows child `_id` of the current content panel only.
  void MostrarBoton(int _id);
};

class ComprasUi : public ShopView {};
class ChooseUI : public ShopView {};

class PanelComprar : public tz::Component {
 public:
  std::vector<tz::Ref<tz::GameObject>> _botonesCompra;
  // Shows button `_id` and hides every other one.
  void MostrarBotones(int _id);
};

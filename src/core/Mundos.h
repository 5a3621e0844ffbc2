#pragma once
// The level menu's world pages: one page of level buttons per world, a title
// label and the back / next page buttons.
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Ui.h"

class Mundos : public tz::Component {
 public:
  std::vector<tz::Ref<tz::GameObject>> _mundos;  // one page per world
  std::vector<std::string> _titulos;             // one title per world: a translation key when the label is localized
  tz::Ref<tz::Text> _textoMundos;
  tz::Ref<tz::GameObject> _btnBack;
  tz::Ref<tz::GameObject> _btnNext;
  int index = 0;

  Mundos();
  // The page buttons (bound for layouts): SetearMapa(+1) and SetearMapa(-1).
  void Siguiente() { SetearMapa(+1); }
  void Anterior() { SetearMapa(-1); }

  // Moves by _num pages (+1 next, -1 back) and shows that page only, with
  // the back button on every page but the first and the next button on every
  // page but the last (two pages: the first offers only next, the second
  // only back).
  void SetearMapa(int _num);
};

/*
 * Pages through the level menu's worlds. Both page buttons go through SetearMapa, which moves the
 * index, brings it back into range, and then updates title, pages and buttons from it.
 */
#include "core/Mundos.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/services/LocalizedText.h"

Mundos::Mundos() {
  Bind<&Mundos::Siguiente>("Siguiente");
  Bind<&Mundos::Anterior>("Anterior");
}

// With two pages, a step of +1 from index 1 gives 2, which is clamped back to 1. A step of 0 just
// redraws the current page.
void Mundos::SetearMapa(int _num) {
  index += _num;
  const int pages = static_cast<int>(_mundos.size());
  if (pages == 0) {
    tz::Debug::Log("Mundos: no world pages");
    index = 0;
  } else if (index < 0 || index >= pages) {
    // Stays on the first or last page rather than showing none.
    tz::Debug::Log("Mundos: no world page " + std::to_string(index));
    index = std::clamp(index, 0, pages - 1);
  }
  if (tz::Text* t = _textoMundos.Get()) {
    // Titles may be fewer than pages; the label then keeps its previous text.
    if (index >= static_cast<int>(_titulos.size()))
      tz::Debug::Log("Mundos: no title for world " + std::to_string(index));
    else if (auto* localized = t->gameObject()->GetComponent<tz::LocalizedText>())
      localized->SetKey(_titulos[static_cast<size_t>(index)]);
    else
      t->text = _titulos[static_cast<size_t>(index)];
  }
  for (int i = 0; i < pages; ++i)
    if (tz::GameObject* page = _mundos[static_cast<size_t>(i)].Get()) page->SetActive(i == index);
  if (tz::GameObject* back = _btnBack.Get()) back->SetActive(index > 0);
  if (tz::GameObject* next = _btnNext.Get()) next->SetActive(index < pages - 1);
}

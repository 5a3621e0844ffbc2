/*
 * Shows one entry of a list at a time by activating it and deactivating the rest. In a ShopView
 * the choice has two levels: MostrarContentCorrecto picks and remembers a panel, then MostrarBoton
 * picks a child inside it, so they must be called in that order.
 */
#include "economy/ShopViews.h"

#include <string>

#include "platform/engine/Log.h"

namespace {
// Shows entry `id` of `list` and hides the others; false when `id` is outside it.
bool ShowOnly(const std::vector<tz::Ref<tz::GameObject>>& list, int id) {
  // Tested before the loop so that a bad id leaves the current display alone instead of hiding
  // everything.
  if (id < 0 || static_cast<size_t>(id) >= list.size()) return false;
  for (size_t i = 0; i < list.size(); ++i)
    if (tz::GameObject* o = list[i].Get()) o->SetActive(static_cast<int>(i) == id);
  return true;
}
}  // namespace

void ShopView::MostrarContentCorrecto(int _id) {
  if (!ShowOnly(_contents, _id)) {
    tz::Debug::Log(std::string(TypeName()) + ": no content panel " + std::to_string(_id));
    return;
  }
  // Stored only on success, so after a refused index MostrarBoton still works in the previous
  // panel.
  _idContent = _id;
}

void ShopView::MostrarBoton(int _id) {
  tz::GameObject* content =
      _idContent >= 0 && static_cast<size_t>(_idContent) < _contents.size() ? _contents[_idContent].Get() : nullptr;
  // Also covers an unset panel reference, and a button index equal to the child count.
  if (!content || _id < 0 || _id >= content->childCount()) {
    tz::Debug::Log(std::string(TypeName()) + ": no button " + std::to_string(_id) + " in content panel " +
                   std::to_string(_idContent));
    return;
  }
  _botonId = _id;
  for (int k = 0; k < content->childCount(); ++k) content->GetChild(k)->SetActive(k == _botonId);
}

void PanelComprar::MostrarBotones(int _id) {
  if (!ShowOnly(_botonesCompra, _id)) tz::Debug::Log("PanelComprar: no purchase button " + std::to_string(_id));
}

/*
 * Decides for one equipment category whether an item opens the purchase view or the choose view,
 * using lock states held in memory. A derived browser supplies the key family, content index and
 * log name, and implements ShowItem. ComprobandoStatus must run again after a saved state changes,
 * or the old view keeps opening. Ids need to pass Valid before ShowProperties or ShowViewFor,
 * which index without a check.
 */
#include "economy/ItemBrowser.h"

#include "economy/PanelLookup.h"
#include "platform/engine/Log.h"
#include "platform/services/LocalizedText.h"

ItemBrowser::ItemBrowser(const TextKeyFamily& status, int content, const char* category)
    : _status(status), _content(content), _category(category) {}

void ItemBrowser::Awake() {
  if (!_textoPropiedades) _textoPropiedades = FindUiComponent<tz::Text>(gameObject(), "Props");
  if (!_comprasUi) _comprasUi = FindComponentAbove<ComprasUi>(gameObject());
  if (!_chooseView) _chooseView = FindComponentAbove<ChooseUI>(gameObject());
}

// Fills existing entries and never grows the list, so its size must be set beforehand; with 0 or 1
// entries nothing is read.
void ItemBrowser::ComprobandoStatus() {
  for (size_t i = 1; i < _lockedStatus.size(); ++i) {
    std::string v = _status.Get(static_cast<int>(i));
    if (v != kLocked && v != kUnlocked) {
      tz::Debug::Log(std::string(TypeName()) + ": bad saved state \"" + v + "\" under " +
                     _status.Key(static_cast<int>(i)) + ", read as locked");
      // Corrects the copy in memory alone; the saved text stays as it was and is logged again on
      // the next reload.
      v = kLocked;
    }
    _lockedStatus[i] = v;
  }
}

// An id must fit both the caller's array and the lock states: with 5 texts and 4 states, id 4 is
// refused.
bool ItemBrowser::Valid(int _id, size_t arraySize) const {
  if (_id >= 0 && static_cast<size_t>(_id) < arraySize && static_cast<size_t>(_id) < _lockedStatus.size()) return true;
  tz::Debug::Log(std::string(TypeName()) + ": no " + _category + " with id " + std::to_string(_id));
  return false;
}

void ItemBrowser::ShowProperties(const std::vector<std::string>& texts, int _id) {
  tz::Text* t = _textoPropiedades.Get();
  if (!t) return;
  const std::string& text = texts[static_cast<size_t>(_id)];
  if (auto* lt = t->gameObject()->GetComponent<tz::LocalizedText>()) lt->SetKey(text);
  else t->text = text;
}

void ItemBrowser::ShowViewFor(int _id) {
  // Entry 0 skips the check made on reload, so a scene text that is neither state leaves both
  // views as they were.
  const std::string& state = _lockedStatus[static_cast<size_t>(_id)];
  if (state == kLocked) Compra(_id);
  else if (state == kUnlocked) Choose(_id);
}

namespace {
template <class Shown, class Hidden>
void SwitchView(const tz::Ref<Shown>& shown, const tz::Ref<Hidden>& hidden, int content, int numero) {
  if (Hidden* h = hidden.Get()) h->gameObject()->SetActive(false);
  Shown* s = shown.Get();
  if (!s) {
    tz::Debug::Log("ItemBrowser: no view to show");
    return;
  }
  s->gameObject()->SetActive(true);
  // The panel is chosen first because MostrarBoton looks for its button inside the panel chosen
  // last.
  s->MostrarContentCorrecto(content);
  s->MostrarBoton(numero);
}
}  // namespace

void ItemBrowser::Compra(int _numero) { SwitchView(_comprasUi, _chooseView, _content, _numero); }
void ItemBrowser::Choose(int _numero) { SwitchView(_chooseView, _comprasUi, _content, _numero); }

void ItemBrowser::MostrarCategoria() {
  if (tz::GameObject* row = _itemRow.Get()) {
    // Hides every other child of the row's parent, so anything placed beside the rows disappears
    // too.
    if (tz::GameObject* parent = row->parent())
      for (tz::GameObject* sibling : parent->children()) sibling->SetActive(sibling == row);
  }
  ShowItem(0);
}

tz::Image* ItemBrowser::PanelImage(const char* path) const { return FindUiComponent<tz::Image>(gameObject(), path); }

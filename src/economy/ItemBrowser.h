#pragma once
// Shared part of the equipment browsers (Armaduras, ArmasUi, Cascos): the
// purchase states held in memory, the properties label, and switching between
// the purchase view and the choose view.
#include <string>
#include <vector>

#include "core/ProfileKeys.h"
#include "economy/ShopViews.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Ui.h"

class ItemBrowser : public tz::Component {
 public:
  // Purchase state per id ("locked"/"unlocked"). Entry 0 comes from the scene
  // and is never reloaded, so the starting item always shows as owned.
  std::vector<std::string> _lockedStatus;
  tz::Ref<tz::Text> _textoPropiedades;
  tz::Ref<ComprasUi> _comprasUi;
  tz::Ref<ChooseUI> _chooseView;
  // Scene object holding this category's item buttons; shown by MostrarCategoria.
  tz::Ref<tz::GameObject> _itemRow;

  // Reloads entries 1.. of `_lockedStatus` from the saved profile; a saved
  // state other than "locked"/"unlocked" reads as "locked" with one log line.
  void ComprobandoStatus();
  // Purchase view (or choose view) at item `_numero`.
  void Compra(int _numero);
  void Choose(int _numero);
  // Shows this category's item buttons (hiding the other categories') and its
  // first item; bound to the category tabs.
  void MostrarCategoria();

  const TextKeyFamily& StatusKey() const { return _status; }

 protected:
  ItemBrowser(const TextKeyFamily& status, int content, const char* category);
  void Awake() override;
  // Logs one line and returns false when `_id` is no item of the category.
  bool Valid(int _id, size_t arraySize) const;
  // The properties text: a translation key when the label is localized.
  void ShowProperties(const std::vector<std::string>& texts, int _id);
  // Step 3 of showing an item: the view its state asks for.
  void ShowViewFor(int _id);
  virtual void ShowItem(int _id) = 0;
  // Image `name` under the shop panel (searched up from this object), if any.
  tz::Image* PanelImage(const char* path) const;

 private:
  const TextKeyFamily& _status;
  int _content;
  const char* _category;
};

/*
 * Runs one shop carousel of hats, shirts, skins or hair colours, where `_save` picks both the
 * category and the saved keys it uses. Start loads the lock states and selects item 0; browsing
 * then moves `_currentHat`, which buying, wearing and trying on all act on. Wearing writes the
 * worn id to the profile, while a try-on changes only the preview character and schedules an undo
 * that reads that id back. The lock states live in the profile and in `_lockedStatus`, and the two
 * must change together.
 */
#include "economy/HatChoose.h"

#include "core/ProfileKeys.h"
#include "economy/InterfaceAnim.h"
#include "economy/MeshInfo.h"
#include "economy/PanelLookup.h"
#include "economy/SavedIndex.h"
#include "platform/engine/Log.h"

using tz::Debug;

namespace {
// The null result for an unknown category matters to callers: Start then selects no item and
// WearOrBuy saves no worn id.
const IntKey* WornKey(const std::string& save) {
  if (save == "Hat") return &kHatId;
  if (save == "Shirt") return &kShirtId;
  if (save == "Skin") return &kSkinId;
  if (save == "Hair") return &kHairId;
  return nullptr;
}
}  // namespace

// Invoke, IsInvoking and CallMethod find the undo methods by these strings, so renaming an
// UnPreview entry means changing its Invoke call and `kUndos` too.
HatChoose::HatChoose() {
  Bind<&HatChoose::Previous>("Previous");
  Bind<&HatChoose::Next>("Next");
  Bind<&HatChoose::Comprar>("Comprar");
  Bind<&HatChoose::Probar>("Probar");
  Bind<&HatChoose::SetHat>("SetHat");
  Bind<&HatChoose::SetShirt>("SetShirt");
  Bind<&HatChoose::SetSkin>("SetSkin");
  Bind<&HatChoose::SetHairColor>("SetHairColor");
  Bind<&HatChoose::SetSkinWithAd>("SetSkinWithAd");
  Bind<&HatChoose::SetHairColorWithAd>("SetHairColorWithAd");
  Bind<&HatChoose::UnPreviewItem>("UnPreviewItem");
  Bind<&HatChoose::UnPreviewShirt>("UnPreviewShirt");
  Bind<&HatChoose::UnPreviewSkin>("UnPreviewSkin");
  Bind<&HatChoose::UnPreviewHairColor>("UnPreviewHairColor");
}

void HatChoose::Awake() {
  // Only empty references are looked up, so one that is already set is kept.
  if (!_previousBtn) _previousBtn = FindUiComponent<tz::Button>(gameObject(), "Previous");
  if (!_nextBtn) _nextBtn = FindUiComponent<tz::Button>(gameObject(), "Next");
  if (!_txtPrecio) _txtPrecio = FindUiComponent<tz::Text>(gameObject(), "Price");
  if (!_hatContainer) _hatContainer = FindUp(gameObject(), "Carousel");
  if (!_intAnim) _intAnim = FindComponentAbove<InterfaceAnim>(gameObject());
}

void HatChoose::Start() {
  // Item 0 is free in every category. This has to come before CheckLockedStatus, which copies the
  // saved states into `_lockedStatus`.
  TextKeyFamily{_save, kLocked}.Set(0, kUnlocked);
  CheckLockedStatus();
  // The preview character starts with the worn hat on.
  if (_save == "Hat")
    if (tz::GameObject* pos = _hatPos.Get()) {
      const int worn = ReadSavedIndex(kHatId, static_cast<size_t>(pos->childCount()), "HatChoose");
      for (int k = 0; k < pos->childCount(); ++k) pos->GetChild(k)->SetActive(k == worn);
    }
  // Needs the states loaded above, because SelectHat goes on to choose between price and "Select".
  // It calls SelectHat directly, so opening the screen plays no browsing feedback.
  if (WornKey(_save)) SelectHat(0);
}

void HatChoose::OnDisable() {
  // The screen is closing: a try-on still running ends now, not on a screen
  // that is no longer there.
  for (const char* undo : kUndos)
    if (IsInvoking(undo)) {
      // Cancelled before it is called, so the undo runs once and not again when its delay ends.
      CancelInvoke(undo);
      CallMethod(undo);
    }
}

// The size of `_lockedStatus` decides how many items are read; the list is never resized here.
void HatChoose::CheckLockedStatus() {
  TextKeyFamily family{_save, kLocked};
  for (size_t i = 0; i < _lockedStatus.size(); ++i) {
    std::string v = family.Get(static_cast<int>(i));
    if (v != kLocked && v != kUnlocked) {
      Debug::Log("HatChoose: bad saved state \"" + v + "\" under " + family.Key(static_cast<int>(i)) +
                 ", read as locked");
      v = kLocked;
    }
    _lockedStatus[i] = v;
  }
}

int HatChoose::ItemCount() const {
  tz::GameObject* c = _hatContainer.Get();
  return c ? c->childCount() : 0;
}

// An item needs both a state and a price: with 5 states and 4 prices, index 4 is refused.
bool HatChoose::ValidItem(int i) const {
  if (i >= 0 && static_cast<size_t>(i) < _lockedStatus.size() && static_cast<size_t>(i) < _precio.size()) return true;
  Debug::Log("HatChoose " + _save + ": no item " + std::to_string(i));
  return false;
}

void HatChoose::SelectHat(int _index) {
  tz::GameObject* c = _hatContainer.Get();
  if (!c || _index < 0 || _index >= c->childCount()) {
    Debug::Log("HatChoose " + _save + ": no carousel item " + std::to_string(_index));
    return;
  }
  _currentHat = _index;
  if (tz::Button* b = _previousBtn.Get()) b->interactable = _index != 0;
  // With 4 items, index 3 gives 3 + 1 = 4 and disables Next; a lone item disables both buttons.
  if (tz::Button* b = _nextBtn.Get()) b->interactable = _index + 1 != c->childCount();
  for (int k = 0; k < c->childCount(); ++k) c->GetChild(k)->SetActive(k == _index);
  ActualizarDatos();
}

void HatChoose::ChangeHat(int _change) {
  const int next = _currentHat + _change;
  // Without a container ItemCount is 0, so every step is refused here.
  if (next < 0 || next >= ItemCount()) {
    Debug::Log("HatChoose " + _save + ": no carousel item " + std::to_string(next));
    return;
  }
  SelectHat(next);
  Play(0);
}

void HatChoose::ActualizarDatos() {
  if (!ValidItem(_currentHat)) return;
  const size_t i = static_cast<size_t>(_currentHat);
  if (_lockedStatus[i] == kLocked) SetearPrecio(_precio[i]);
  else if (tz::Text* t = _txtPrecio.Get()) t->text = "Select";
}

// The parameter hides the price list of the same name; inside this method `_precio` is a single
// price.
void HatChoose::SetearPrecio(int _precio) {
  if (tz::Text* t = _txtPrecio.Get()) t->text = std::to_string(_precio);
}

// Slot 0 is for browsing, 1 for wearing and 2 for the end of a try-on. A missing slot plays
// nothing.
void HatChoose::Play(size_t vfx) {
  if (vfx < _vfx.size())
    if (tz::FeedbackPlayer* f = _vfx[vfx].Get()) f->PlayFeedbacks();
}

// Changes only how the preview character looks; saving is left to the callers, which lets try-ons
// share it.
void HatChoose::DoWear(Wear w, int i) {
  InterfaceAnim* ia = _intAnim.Get();
  switch (w) {
    case Wear::Hat:
      if (tz::GameObject* pos = _hatPos.Get()) {
        if (i >= pos->childCount()) {
          Debug::Log("HatChoose: no hat " + std::to_string(i) + " on the preview character");
          return;
        }
        for (int k = 0; k < pos->childCount(); ++k) pos->GetChild(k)->SetActive(k == i);
      }
      break;
    case Wear::Shirt:
      if (!ia || static_cast<size_t>(i) >= ia->_shirtMats.size()) {
        Debug::Log("HatChoose: no shirt material " + std::to_string(i));
        return;
      }
      MeshInfo::Apply(_shirt, ia->_shirtMats[static_cast<size_t>(i)]);
      break;
    case Wear::Skin:
      if (MeshInfo* m = ia ? ia->_meshInfo.Get() : nullptr) m->SetSkinColor(i);
      break;
    case Wear::Hair:
      if (MeshInfo* m = ia ? ia->_meshInfo.Get() : nullptr) m->SetHairColor(i);
      break;
  }
}

void HatChoose::WearOrBuy(Wear w) {
  const int i = _currentHat;
  if (!ValidItem(i)) return;
  const size_t k = static_cast<size_t>(i);
  if (_lockedStatus[k] == kUnlocked) {
    DoWear(w, i);
    if (const IntKey* key = WornKey(_save)) key->Set(i);
    Play(1);
  }
  // Tested after the wear branch, so a purchase only unlocks the item. It takes a second press to
  // wear it.
  if (_lockedStatus[k] == kLocked) {
    InterfaceAnim* ia = _intAnim.Get();
    if (!ia) {
      Debug::Log("HatChoose: no InterfaceAnim to pay with");
      return;
    }
    // A refused payment opens the market and leaves the item locked, with nothing saved.
    if (!ia->Gastar(_precio[k])) {
      ia->ShowMarket();
      return;
    }
    if (tz::Text* t = _txtPrecio.Get()) t->text = "Seleccionar";
    TextKeyFamily{_save, kLocked}.Set(i, kUnlocked);
    tz::PlayerPrefs::CommitSoon();
    // Keeps the loaded copy in step with the profile; otherwise the next press would ask for
    // payment again.
    _lockedStatus[k] = kUnlocked;
    ia->PlayInterfaceAnim(1);
    ia->UpdateCoin();
  }
}

void HatChoose::SetHat() { WearOrBuy(Wear::Hat); }
void HatChoose::SetShirt() { WearOrBuy(Wear::Shirt); }
void HatChoose::SetSkin() { WearOrBuy(Wear::Skin); }
void HatChoose::SetHairColor() { WearOrBuy(Wear::Hair); }

void HatChoose::Comprar() {
  if (_save == "Hat") SetHat();
  else if (_save == "Shirt") SetShirt();
  else if (_save == "Skin") SetSkin();
  else if (_save == "Hair") SetHairColor();
}

void HatChoose::SetSkinWithAd() {
  // Saved without touching the item's lock state or asking for coins. An undo still pending reads
  // this id, so it keeps the new skin.
  kSkinId.Set(_currentHat);
  DoWear(Wear::Skin, _currentHat);
  Play(1);
}

void HatChoose::SetHairColorWithAd() {
  kHairId.Set(_currentHat);
  DoWear(Wear::Hair, _currentHat);
  Play(1);
}

void HatChoose::AdsToPreview(int _id) {
  if (kRealizoCompras.Get() == kNo) return;
  LoadingPreview(_id);
}

// The numbers must match the cases in LoadingPreview.
void HatChoose::Probar() {
  if (_save == "Hat") LoadingPreview(0);
  else if (_save == "Shirt") LoadingPreview(1);
  else if (_save == "Skin") LoadingPreview(2);
  else if (_save == "Hair") LoadingPreview(3);
}

void HatChoose::LoadingPreview(int _idPreview) {
  switch (_idPreview) {
    case 0: PreviewItem(); break;
    case 1: PreviewShirt(); break;
    case 2: PreviewSkin(); break;
    case 3: PreviewHairColor(); break;
    default: break;
  }
}

// The saved id stays untouched, since the undo depends on it.
void HatChoose::PreviewItem() {
  DoWear(Wear::Hat, _currentHat);
  Invoke("UnPreviewItem", kDuracionPreview);
}

void HatChoose::PreviewShirt() {
  DoWear(Wear::Shirt, _currentHat);
  Invoke("UnPreviewShirt", kDuracionPreview);
}

void HatChoose::PreviewSkin() {
  DoWear(Wear::Skin, _currentHat);
  Invoke("UnPreviewSkin", kDuracionPreview);
}

void HatChoose::PreviewHairColor() {
  DoWear(Wear::Hair, _currentHat);
  Invoke("UnPreviewHairColor", kDuracionPreview);
}

// The id is read when the undo runs, not when the try-on began: with hat 2 worn and hat 5 tried
// on, hat 2 returns, unless hat 5 was put on meanwhile.
void HatChoose::UnPreviewItem() {
  // Back to the worn hat (hat 0 is the bare head), not to no hat at all.
  if (tz::GameObject* pos = _hatPos.Get()) {
    const int worn = ReadSavedIndex(kHatId, static_cast<size_t>(pos->childCount()), "HatChoose");
    for (int k = 0; k < pos->childCount(); ++k) pos->GetChild(k)->SetActive(k == worn);
  }
  Play(2);
}

void HatChoose::UnPreviewShirt() {
  InterfaceAnim* ia = _intAnim.Get();
  // An empty material list has no element to index, so the shirt is left alone and only the
  // feedback plays.
  if (ia && !ia->_shirtMats.empty())
    MeshInfo::Apply(_shirt, ia->_shirtMats[static_cast<size_t>(ReadSavedIndex(kShirtId, ia->_shirtMats.size(), "HatChoose"))]);
  Play(2);
}

void HatChoose::UnPreviewSkin() {
  InterfaceAnim* ia = _intAnim.Get();
  if (MeshInfo* m = ia ? ia->_meshInfo.Get() : nullptr) m->SetSkinColor(ReadSavedIndex(kSkinId, m->_skinColors.size(), "HatChoose"));
  Play(2);
}

void HatChoose::UnPreviewHairColor() {
  InterfaceAnim* ia = _intAnim.Get();
  if (MeshInfo* m = ia ? ia->_meshInfo.Get() : nullptr) m->SetHairColor(ReadSavedIndex(kHairId, m->_hairColor.size(), "HatChoose"));
  Play(2);
}

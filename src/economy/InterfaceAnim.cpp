/*
 * Keeps the wardrobe's coin label in step with the bank and switches what the screen shows. Awake
 * fills in missing references, and Start subscribes to balance changes and draws the first value.
 * After that, both a bank signal and a spend through Gastar end in ShowCoins. The tabs and the
 * market panel can be reached through the names bound in the constructor.
 */
#include "economy/InterfaceAnim.h"

#include "core/CoinBank.h"
#include "core/ProfileKeys.h"
#include "economy/HatChoose.h"
#include "economy/MeshInfo.h"
#include "economy/PanelLookup.h"
#include "platform/engine/Log.h"

using tz::Debug;

InterfaceAnim::InterfaceAnim() {
  Bind<&InterfaceAnim::UpdateCoin>("UpdateCoin");
  Bind<&InterfaceAnim::ShowMarket>("ShowMarket");
  Bind<&InterfaceAnim::HideMarket>("HideMarket");
  // The tabs of the four categories.
  Bind<&InterfaceAnim::Tab0>("MostrarHats");
  Bind<&InterfaceAnim::Tab1>("MostrarShirts");
  Bind<&InterfaceAnim::Tab2>("MostrarSkins");
  Bind<&InterfaceAnim::Tab3>("MostrarHair");
}

void InterfaceAnim::Awake() {
  // References already set are kept, and the search fills only the empty ones. It counts inactive
  // objects, so a market panel that starts hidden is still found.
  if (!_cointext) _cointext = FindUiComponent<tz::Text>(gameObject(), "CoinText");
  if (!_marketPanel) _marketPanel = FindUp(gameObject(), "Market");
  if (!_meshInfo) _meshInfo = FindComponentAbove<MeshInfo>(gameObject());
}

void InterfaceAnim::Start() {
  // Item 0 of every category is owned from the wardrobe's first opening on,
  // also for the categories whose tab has not been opened (their own start
  // waits for their tab).
  for (const auto& ref : _containers)
    if (tz::GameObject* c = ref.Get())
      if (auto* hc = c->GetComponent<HatChoose>(); hc && !hc->_save.empty()) TextKeyFamily{hc->_save, kLocked}.Set(0, kUnlocked);
  CoinBank& bank = CoinBank::Of(engine());
  bank.changed.Connect(this, [this](int balance) {
    _coins = balance;
    ShowCoins();
  });
  // The signal reports changes, so the opening balance has to be read once here.
  _coins = bank.Balance();
  ShowCoins();
}

void InterfaceAnim::ShowCoins() {
  if (tz::Text* t = _cointext.Get()) t->text = "x " + std::to_string(_coins);
}

void InterfaceAnim::UpdateCoin() {
  _coins = CoinBank::Of(engine()).Balance();
  ShowCoins();
}

bool InterfaceAnim::Gastar(int precio) {
  if (precio < 0) {
    Debug::Log("InterfaceAnim: refused a negative price " + std::to_string(precio));
    return false;
  }
  const bool paid = CoinBank::Of(engine()).TrySpend(precio);
  // Read back after a refusal too, so the label shows the stored balance either way.
  UpdateCoin();
  return paid;
}

void InterfaceAnim::PlayInterfaceAnim(int _id) {
  // The two lists are read in parallel, so the index must fit both: with 3 animations and 2 names,
  // 2 is refused.
  if (_id < 0 || static_cast<size_t>(_id) >= _dgAnim.size() || static_cast<size_t>(_id) >= _dgNames.size()) {
    Debug::Log("InterfaceAnim: no animation " + std::to_string(_id));
    return;
  }
  tz::TweenAnimation* tw = _dgAnim[static_cast<size_t>(_id)].Get();
  if (tw) tz::TweenAnimation::RestartById(tw->gameObject(), _dgNames[static_cast<size_t>(_id)]);
}

void InterfaceAnim::ShowMarket() {
  if (tz::GameObject* m = _marketPanel.Get()) m->SetActive(true);
  else Debug::Log("InterfaceAnim: no market panel");
}

void InterfaceAnim::HideMarket() {
  if (tz::GameObject* m = _marketPanel.Get()) m->SetActive(false);
}

void InterfaceAnim::SetearSkin(int _id) {
  if (MeshInfo* m = _meshInfo.Get()) m->SetSkinColor(_id);
}

void InterfaceAnim::SetearHair(int _id) {
  if (MeshInfo* m = _meshInfo.Get()) m->SetHairColor(_id);
}

void InterfaceAnim::MostrarPanel(int _id) {
  // A bad index returns before anything is switched, so the open tab stays. With four of each, 2
  // turns on panel and container 2 and turns off the rest, while 4 is refused.
  if (_id < 0 || static_cast<size_t>(_id) >= _panels.size() || static_cast<size_t>(_id) >= _containers.size()) {
    Debug::Log("InterfaceAnim: no tab " + std::to_string(_id));
    return;
  }
  for (size_t i = 0; i < _panels.size(); ++i)
    if (tz::GameObject* p = _panels[i].Get()) p->SetActive(static_cast<int>(i) == _id);
  for (size_t i = 0; i < _containers.size(); ++i)
    if (tz::GameObject* c = _containers[i].Get()) c->SetActive(static_cast<int>(i) == _id);
}

#pragma once
// The wardrobe screen's controller: the coin label ("x " and the balance), the
// category tabs, the shirt materials, the preview character, the screen's
// tween animations and the market panel shown when coins are short.
//
// `_coins` is a view of the balance the coin bank (CoinBank) owns: it follows
// every change, and purchases spend through the bank (Gastar), so a payout
// that lands while the screen is open shows at once and is never overwritten.
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Ui.h"
#include "platform/fx/Tween.h"

class MeshInfo;

class InterfaceAnim : public tz::Component {
 public:
  int _coins = 0;
  tz::Ref<tz::Text> _cointext;
  std::vector<tz::Ref<tz::TweenAnimation>> _dgAnim;
  std::vector<std::string> _dgNames;
  tz::Ref<tz::GameObject> _marketPanel;
  std::vector<tz::Ref<tz::GameObject>> _panels;
  std::vector<tz::Ref<tz::GameObject>> _containers;
  tz::Ref<MeshInfo> _meshInfo;
  std::vector<tz::Material> _shirtMats;

  InterfaceAnim();
  void Awake() override;
  void Start() override;

  void PlayInterfaceAnim(int _id);
  // Refreshes the copy from the stored balance and shows it.
  void UpdateCoin();
  // Takes `precio` through the coin bank; false (nothing taken) when it holds less.
  bool Gastar(int precio);
  void ShowMarket();
  void HideMarket();
  void SetearSkin(int _id);
  void SetearHair(int _id);
  void MostrarPanel(int _id);

 private:
  void ShowCoins();
  void Tab0() { MostrarPanel(0); }
  void Tab1() { MostrarPanel(1); }
  void Tab2() { MostrarPanel(2); }
  void Tab3() { MostrarPanel(3); }
};

#pragma once
// One wardrobe category ("Hat", "Shirt", "Skin" or "Hair", also the prefix of
// its saved keys): the item carousel, the price label, buying with coins,
// wearing, and the 3-second try-on. A try-on still pending when the screen
// closes (the category is disabled or destroyed) is undone at once.
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Ui.h"
#include "platform/fx/FeedbackPlayer.h"

class InterfaceAnim;

class HatChoose : public tz::Component {
 public:
  static constexpr float kDuracionPreview = 3;  // seconds a try-on lasts

  std::string _save;
  tz::Ref<tz::Button> _previousBtn, _nextBtn;
  tz::Ref<tz::Text> _txtPrecio;
  tz::Ref<tz::GameObject> _hatContainer;  // carousel: one child per item, in index order
  tz::Ref<tz::GameObject> _hatPos;        // wearable hats on the preview character
  int _currentHat = 0;
  std::vector<std::string> _lockedStatus;  // its length is the number of items
  std::vector<int> _precio;
  tz::Ref<InterfaceAnim> _intAnim;
  tz::Ref<tz::Image> _shirt;
  std::vector<tz::Ref<tz::FeedbackPlayer>> _vfx;  // [0] browse, [1] wear, [2] end of a try-on

  HatChoose();
  void Awake() override;
  void Start() override;
  void OnDisable() override;

  void CheckLockedStatus();
  void SelectHat(int _index);
  void SelectShirt(int _index) { SelectHat(_index); }
  void SelectSkin(int _index) { SelectHat(_index); }
  void SelectHair(int _index) { SelectHat(_index); }
  void ChangeHat(int _change);
  void ActualizarDatos();
  void SetearPrecio(int _precio);
  void SetHat();
  void SetShirt();
  void SetSkin();
  void SetHairColor();
  void SetSkinWithAd();
  void SetHairColorWithAd();
  void AdsToPreview(int _id);
  void LoadingPreview(int _idPreview);
  void PreviewItem();
  void PreviewShirt();
  void PreviewSkin();
  void PreviewHairColor();
  void UnPreviewItem();
  void UnPreviewShirt();
  void UnPreviewSkin();
  void UnPreviewHairColor();

 private:
  enum class Wear { Hat, Shirt, Skin, Hair };
  void WearOrBuy(Wear w);
  void DoWear(Wear w, int i);
  void Play(size_t vfx);
  bool ValidItem(int i) const;
  int ItemCount() const;
  // Bound buttons: one step back or forward, wear-or-buy and try-on by category.
  void Previous() { ChangeHat(-1); }
  void Next() { ChangeHat(1); }
  void Comprar();
  void Probar();
  static constexpr const char* kUndos[] = {"UnPreviewItem", "UnPreviewShirt", "UnPreviewSkin", "UnPreviewHairColor"};
};

#pragma once
// The equipment shop's purchases and choices, one method family per category
// (armour, weapon, helmet). Purchases spend from the stored "Coins" and refresh
// the coin panel's copy, so a payout landing while the shop is open is kept and
// the balance never goes negative.
#include <string>

#include "platform/engine/Engine.h"

class Armaduras;
class ArmasUi;
class Cascos;
class PostEndStage;

class ShoppingManager : public tz::Component {
 public:
  static constexpr float kDemoraCompra = 0.3f;  // seconds before a purchase moves to the choose view

  tz::Ref<Armaduras> _armaduras;
  tz::Ref<Cascos> _cascos;
  tz::Ref<ArmasUi> _armasUi;
  tz::Ref<PostEndStage> _postEndStage;
  std::string _idCompra;  // id text of the item the next purchase is for
  std::string _finCompra;  // id text of the last purchase, for the completion

  ShoppingManager();
  void Awake() override;

  void EnviarId(std::string _elId) { _idCompra = std::move(_elId); }
  void ArmorPorCoins(int _cantidad);
  void ArmaPorCoins(int _cantidad);
  void CascoPorCoins(int _cantidad);
  void ComprarArmadura(const std::string& _id);
  void ComprarArma(const std::string& _id);
  void ComprarCasco(const std::string& _id);
  void FinalizoCompraArmor();
  void FinalizoCompraArma();
  void FinalizoCompraCasco();
  void EscogerArmadura(const std::string& _id);
  void EscogerArma(const std::string& _id);
  void EscogerCasco(const std::string& _id);
  void MeAportaste();

  // An id text as a catalogue index, or -1 when it is not a whole number.
  static int ParseId(const std::string& text);

 private:
  struct Category;
  static const Category kArmor, kWeapon, kHelmet;
  void PorCoins(const Category& c, int cantidad);
  void Comprar(const Category& c, const std::string& id);
  bool Escoger(const Category& c, const std::string& id);  // true when it saved
  void Mostrar(const Category& c, int id);
};

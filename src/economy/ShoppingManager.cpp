/*
 * Sells and equips armour, weapons and helmets through one shared code path, with a Category
 * record supplying what differs between them. A coin purchase takes the id text left by EnviarId,
 * spends through the bank, saves the item as unlocked and shows it. A delayed completion then
 * reloads the browser's states and shows the item again. Choosing is separate: it saves the item's
 * name, provided the item is unlocked.
 */
#include "economy/ShoppingManager.h"

#include <charconv>

#include "core/CoinBank.h"
#include "core/PostEndStage.h"
#include "core/ProfileKeys.h"
#include "core/GameSignals.h"
#include "economy/ArmasUi.h"
#include "economy/Armaduras.h"
#include "economy/Cascos.h"
#include "economy/EquipmentCatalog.h"
#include "economy/PanelLookup.h"
#include "platform/engine/Log.h"

using tz::Debug;

// What the shared methods need to know about one kind of equipment. `completion` must match a name
// bound in the constructor, because Comprar passes it to Invoke as text. Valid ids run from 0 to
// `count` - 1.
struct ShoppingManager::Category {
  const char* name;                  // for log lines
  const TextKeyFamily& status;       // purchase states
  const TextKey& chosen;             // chosen item's name
  std::string (*nameOf)(int id);     // catalogue (empty text outside it)
  size_t count;
  const char* tooFew;                // the debug line for too few coins
  const char* completion;            // delayed completion method
};

const ShoppingManager::Category ShoppingManager::kArmor{
    "armour", kArmorStatus, kArmadura, equipment::ArmaduraName, equipment::kArmaduras.size(),
    "no hay suficientes coins", "FinalizoCompraArmor"};
const ShoppingManager::Category ShoppingManager::kWeapon{
    "weapon", kArmaStatus, kArma, equipment::ArmaName, equipment::kArmas.size(), "no hay suficientes",
    "FinalizoCompraArma"};
const ShoppingManager::Category ShoppingManager::kHelmet{
    "helmet", kCascoStatus, kHeadgear, equipment::CascoName, equipment::kCascos.size(), "no hay suficientes",
    "FinalizoCompraCasco"};

ShoppingManager::ShoppingManager() {
  Bind<&ShoppingManager::FinalizoCompraArmor>("FinalizoCompraArmor");
  Bind<&ShoppingManager::FinalizoCompraArma>("FinalizoCompraArma");
  Bind<&ShoppingManager::FinalizoCompraCasco>("FinalizoCompraCasco");
  Bind<&ShoppingManager::MeAportaste>("MeAportaste");
}

void ShoppingManager::Awake() {
  if (!_armaduras) _armaduras = FindComponentAbove<Armaduras>(gameObject());
  if (!_armasUi) _armasUi = FindComponentAbove<ArmasUi>(gameObject());
  if (!_cascos) _cascos = FindComponentAbove<Cascos>(gameObject());
  if (!_postEndStage) _postEndStage = FindComponentAbove<PostEndStage>(gameObject());
}

// The whole text must be digits: "12" gives 12, while "", "3a", " 3" and "-4" give -1, as does a
// number too large for an int. Callers still have to check the result against their category's
// count.
int ShoppingManager::ParseId(const std::string& text) {
  int v = -1;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || v < 0) return -1;
  return v;
}

// The id and the price are checked before the bank is asked, so a bad id costs nothing. The coin
// panel is refreshed after a refusal as well as after a payment.
void ShoppingManager::PorCoins(const Category& c, int cantidad) {
  const int id = ParseId(_idCompra);
  if (id < 0 || static_cast<size_t>(id) >= c.count) {
    Debug::Log(std::string("ShoppingManager: no ") + c.name + " with id \"" + _idCompra + "\" to buy");
    return;
  }
  if (cantidad < 0) {
    Debug::Log("ShoppingManager: refused a purchase at a negative price " + std::to_string(cantidad));
    return;
  }
  PostEndStage* panel = _postEndStage.Get();
  if (!CoinBank::Of(engine()).TrySpend(cantidad)) {
    Debug::Log(c.tooFew);
    if (panel) panel->ActualizarCoins();
    return;
  }
  if (panel) panel->ActualizarCoins();
  else Debug::Log("ShoppingManager: no coin panel to show the balance");
  Comprar(c, _idCompra);
  Mostrar(c, id);
}

// Takes no coins itself; PorCoins has spent them before it calls. The id is checked again because
// the public Comprar methods pass their text straight here.
void ShoppingManager::Comprar(const Category& c, const std::string& id) {
  const int n = ParseId(id);
  if (n < 0 || static_cast<size_t>(n) >= c.count) {
    Debug::Log(std::string("ShoppingManager: no ") + c.name + " with id \"" + id + "\"");
    return;
  }
  c.status.Set(n, kUnlocked);
  tz::PlayerPrefs::CommitSoon();  // the coins and the item they bought, in one commit
  // Kept apart from `_idCompra`, so an EnviarId call during the delay does not change which item
  // the completion shows.
  _finCompra = id;
  Invoke(c.completion, kDemoraCompra);
}

// The category is recognised by its address, so it must be one of the three static records; a copy
// would fall through to the helmet branch.
void ShoppingManager::Mostrar(const Category& c, int id) {
  if (&c == &kArmor) {
    if (Armaduras* a = _armaduras.Get()) a->CambiarArmadura(id);
  } else if (&c == &kWeapon) {
    if (ArmasUi* a = _armasUi.Get()) a->CambiarArma(id);
  } else if (Cascos* a = _cascos.Get()) {
    a->CambiarCasco(id);
  }
}

void ShoppingManager::ArmorPorCoins(int _cantidad) { PorCoins(kArmor, _cantidad); }
void ShoppingManager::ArmaPorCoins(int _cantidad) { PorCoins(kWeapon, _cantidad); }
void ShoppingManager::CascoPorCoins(int _cantidad) { PorCoins(kHelmet, _cantidad); }
void ShoppingManager::ComprarArmadura(const std::string& _id) { Comprar(kArmor, _id); }
void ShoppingManager::ComprarArma(const std::string& _id) { Comprar(kWeapon, _id); }
void ShoppingManager::ComprarCasco(const std::string& _id) { Comprar(kHelmet, _id); }

// The states are reloaded before the item is shown, because the browser holds them in memory and
// picks the purchase or choose view from them. The sound signal goes out even when there is no
// browser. The other two completions work the same way.
void ShoppingManager::FinalizoCompraArmor() {
  if (Armaduras* a = _armaduras.Get()) {
    a->ComprobandoStatus();
    a->CambiarArmadura(ParseId(_finCompra));
  }
  engine().Get<GameSignals>().playSfx.Emit(1);
}

void ShoppingManager::FinalizoCompraArma() {
  if (ArmasUi* a = _armasUi.Get()) {
    a->ComprobandoStatus();
    a->CambiarArma(ParseId(_finCompra));
  }
  engine().Get<GameSignals>().playSfx.Emit(1);
}

void ShoppingManager::FinalizoCompraCasco() {
  if (Cascos* a = _cascos.Get()) {
    a->ComprobandoStatus();
    a->CambiarCasco(ParseId(_finCompra));
  }
  engine().Get<GameSignals>().playSfx.Emit(1);
}

// An item with no saved state is judged by `kStatusChooseDefault`. One that is not unlocked is
// turned down without a log line, and the earlier choice stays. What is saved is the catalogue
// name, not the index.
bool ShoppingManager::Escoger(const Category& c, const std::string& id) {
  const int n = ParseId(id);
  if (n < 0 || static_cast<size_t>(n) >= c.count) {
    Debug::Log(std::string("ShoppingManager: no ") + c.name + " with id \"" + id + "\" to choose");
    return false;
  }
  if (c.status.Get(n, kStatusChooseDefault) != kUnlocked) return false;
  c.chosen.Set(c.nameOf(n));
  return true;
}

void ShoppingManager::EscogerArmadura(const std::string& _id) { Escoger(kArmor, _id); }
void ShoppingManager::EscogerArma(const std::string& _id) { Escoger(kWeapon, _id); }

void ShoppingManager::EscogerCasco(const std::string& _id) {
  if (Escoger(kHelmet, _id) && _id == "1") Debug::Log("compo helm");
}

void ShoppingManager::MeAportaste() { kCompras.Add(1); }

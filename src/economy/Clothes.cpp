/*
 * Turns the saved equipment names into sprites and bonuses, then into the character's health.
 * Awake handles the weapon; Start runs CheckArmor, which sums the health bonuses and passes them
 * to ObtencionBono. That method and SubisteNivel both end in SetHealthTo, which keeps Health,
 * TheManager's label and Personaje's full health equal. Damage takes a shorter path that refreshes
 * just the current value on the label.
 */
#include "economy/Clothes.h"

#include <string>

#include "core/Personaje.h"
#include "core/ProfileKeys.h"
#include "core/TheManager.h"
#include "economy/EquipmentCatalog.h"
#include "platform/engine/Log.h"

using tz::Debug;

namespace {
constexpr int kVidaPorNivel = 5;  // maximum health gained on each level-up

void SetSlot(const tz::Ref<tz::SpriteResolver>& slot, const char* category, const std::string& label) {
  if (tz::SpriteResolver* r = slot.Get()) r->SetCategoryAndLabel(category, label);
  else Debug::Log(std::string("Clothes: no sprite slot for ") + category);
}
}  // namespace

Clothes::Clothes() {
  Bind<&Clothes::RecibioDamage>("RecibioDamage");
  Bind<&Clothes::SubisteNivel>("SubisteNivel");
  Bind<&Clothes::CheckArmor>("CheckArmor");
}

void Clothes::Awake() {
  const std::string arma = kArma.Get();
  SetSlot(_armaResolver, "Armas", arma);
  _bonoAtaque = SatAdd(_bonoAtaque, equipment::WeaponAttackBonus(arma));
}

void Clothes::Start() { CheckArmor(); }

void Clothes::CheckArmor() {
  const std::string armadura = kArmadura.Get();
  SetSlot(_chestResolver, "armadura", armadura);
  SetSlot(_leftShoulderResolver, "L_shoulder", armadura);
  SetSlot(_rightShoulderResolver, "R_shoulder", armadura);
  // Armour and helmet share this sum: "metal" (100) with an "orc" helmet (500) hands 600 to
  // ObtencionBono.
  _bonoVida = SatAdd(_bonoVida, equipment::ArmorHealthBonus(armadura));

  const std::string casco = kHeadgear.Get();
  Debug::Log("casco es" + casco);
  if (casco == equipment::kSinCasco) {
    if (tz::SpriteResolver* h = _helmetResolver.Get()) h->gameObject()->SetActive(false);
    else Debug::Log("Clothes: no helmet slot to hide");
  } else {
    if (tz::SpriteRenderer* hair = _hairSpr.Get()) hair->gameObject()->SetActive(false);
    else Debug::Log("Clothes: no hair sprite to hide");
    SetSlot(_helmetResolver, "headgear", casco);
  }
  _bonoVida = SatAdd(_bonoVida, equipment::HelmetHealthBonus(casco));
  ObtencionBono(_bonoVida);
}

// Health is written first because the label values are read back from it. With no Health, the
// label and Personaje still receive the requested value.
void Clothes::SetHealthTo(int value) {
  tz::Health* h = _health.Get();
  if (h) {
    h->InitialHealth = value;
    h->MaximumHealth = value;
    h->CurrentHealth = value;
  } else {
    Debug::Log("Clothes: no Health set");
  }
  if (TheManager* m = TheManager::_instance.Get()) {
    m->_actualHp = h ? h->CurrentHealth : value;
    m->_maxHp = h ? h->MaximumHealth : value;
    m->HpData();
  } else {
    Debug::Log("Clothes: no TheManager to show the health");
  }
  if (Personaje* p = Personaje::_instance.Get()) p->_vida = value;
  else Debug::Log("Clothes: no Personaje to keep the full health");
}

void Clothes::ObtencionBono(int _cantidad) {
  // The scene's maximum health once per character level, plus the bonus.
  const tz::Health* h = _health.Get();
  // This must be read before SetHealthTo overwrites it, so the scene's own maximum is there for
  // the first call alone. With a maximum of 100, level 3 and a bonus of 600, the result is 600 +
  // 100 * 3 = 900.
  const int maximo = h ? h->MaximumHealth : 0;
  int nivel = 1;
  if (Personaje* p = Personaje::_instance.Get()) nivel = p->_nivelActual;
  else Debug::Log("Clothes: no Personaje, health for level 1");
  SetHealthTo(SatAdd(_cantidad, SatMul(maximo, nivel)));
}

void Clothes::SeguirNivel(Personaje& p) {
  p.onSubioNivel.Connect(this, [this] { SubisteNivel(); });
}

void Clothes::SubisteNivel() {
  const tz::Health* h = _health.Get();
  const int maximo = h ? h->MaximumHealth : 0;
  // The step builds on the current maximum, which already includes equipment and earlier levels:
  // 900 becomes 905.
  SetHealthTo(SatAdd(maximo, kVidaPorNivel));
}

void Clothes::RecibioDamage() {
  tz::Health* h = _health.Get();
  if (!h) {
    Debug::Log("Clothes: no Health set");
    return;
  }
  if (TheManager* m = TheManager::_instance.Get()) {
    m->_actualHp = h->CurrentHealth;
    m->HpData();
  }
}

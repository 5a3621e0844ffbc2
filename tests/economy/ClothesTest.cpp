// Equipment on the level character: sprites, health bonus, level-ups, and the
// small helpers (Equipo, CambiaArmas, GuardarItems).
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "../core/LevelFixture.h"
#include "economy/CambiaArmas.h"
#include "economy/EquipandoManager.h"
#include "economy/Equipo.h"
#include "economy/GuardarItems.h"
#include "platform/framework/Inventory.h"
#include "platform/framework/Weapon.h"

namespace {

class ClothesTest : public LevelFixture {
 protected:
  // Joins category and label, so one comparison checks both halves of a slot.
  static std::string SlotOf(const tz::SpriteResolver* r) { return r->category() + ":" + r->label(); }
};

// Nothing is saved, so the default equipment applies. Composite armour gives 15 and "hair" gives
// 0, so _bonoVida is 15 and the other 100 of the 115 health is the scene maximum times the level.
// The same 115 has to reach Health, the manager and the character. With "hair" as headgear the
// helmet slot is switched off and the hair stays visible.
TEST_F(ClothesTest, FreshProfileDressesTheStartingEquipment) {
  BuildLevel();
  EXPECT_EQ(SlotOf(armaSlot), "Armas:wooden");
  EXPECT_EQ(clothes->_bonoAtaque, 2);
  EXPECT_EQ(SlotOf(chestSlot), "armadura:composite");
  EXPECT_EQ(SlotOf(lShoulderSlot), "L_shoulder:composite");
  EXPECT_EQ(SlotOf(rShoulderSlot), "R_shoulder:composite");
  EXPECT_FALSE(helmetSlot->gameObject()->activeSelf());
  EXPECT_TRUE(hair->gameObject()->activeSelf());
  EXPECT_EQ(clothes->_bonoVida, 15);
  EXPECT_TRUE(log.Has("casco eshair"));
  EXPECT_EQ(health->InitialHealth, 115);
  EXPECT_EQ(health->MaximumHealth, 115);
  EXPECT_EQ(health->CurrentHealth, 115);
  EXPECT_EQ(manager->_actualHp, 115);
  EXPECT_EQ(manager->_maxHp, 115);
  EXPECT_EQ(personaje->_vida, 115);
}

// One set of saved equipment with its expected result. The first five fields are inputs; bonoVida,
// bonoAtaque and vida are what the level must show.
struct EquipCase {
  const char* armadura;
  const char* headgear;
  const char* arma;
  int nivel;
  int sceneMax;
  int bonoVida;
  int bonoAtaque;
  // bonoVida + sceneMax * nivel, held at INT_MAX when the sum would be larger.
  int vida;
};

class ClothesEquipTest : public ClothesTest, public ::testing::WithParamInterface<EquipCase> {};

TEST_P(ClothesEquipTest, HealthIsBonusPlusMaximumTimesLevel) {
  const EquipCase& c = GetParam();
  // The keys and the scene maximum must be set before BuildLevel, because the character is dressed
  // and its health worked out while the level starts.
  store.SetString("armadura", c.armadura);
  store.SetString("headgear", c.headgear);
  store.SetString("arma", c.arma);
  store.SetInt("nivelActual", c.nivel);
  sceneMaxHealth = c.sceneMax;
  BuildLevel();
  EXPECT_EQ(clothes->_bonoVida, c.bonoVida);
  EXPECT_EQ(clothes->_bonoAtaque, c.bonoAtaque);
  EXPECT_EQ(health->MaximumHealth, c.vida);
  EXPECT_EQ(health->CurrentHealth, c.vida);
  EXPECT_EQ(personaje->_vida, c.vida);
  // Names outside the tables still reach the sprite slots.
  EXPECT_EQ(SlotOf(chestSlot), std::string("armadura:") + c.armadura);
  EXPECT_EQ(SlotOf(armaSlot), std::string("Armas:") + c.arma);
  EXPECT_EQ(SlotOf(helmetSlot), std::string("headgear:") + c.headgear);
  // Each row has headgear other than "hair", so the hair is hidden, even for the empty name.
  EXPECT_FALSE(hair->gameObject()->activeSelf());
  EXPECT_TRUE(log.Has(std::string("casco es") + c.headgear));
}

// The first row adds knight armour 500 and royal helmet 2000 to get 2500, then 100 * 1 to get
// 2600. The "metal" row shows the level at work: 100 + 500 = 600, plus 100 * 3 gives 900. An
// unknown name adds 0, so "zzz" with "qqq" leaves just 50 * 2 = 100. In the last row 100 * INT_MAX
// does not fit in an int, so the result must stop at INT_MAX instead of wrapping to a negative
// health.
INSTANTIATE_TEST_SUITE_P(
    Equipment, ClothesEquipTest,
    ::testing::Values(EquipCase{"knight", "royal", "ogreaxe", 1, 100, 2500, 45, 2600},
                      EquipCase{"draco", "draco", "sword", 1, 100, 500, 8, 600},  // no "draco" helmet
                      EquipCase{"metal", "orc", "pole", 3, 100, 600, 20, 900},
                      EquipCase{"zzz", "qqq", "spoon", 2, 50, 0, 0, 100},         // unknown names
                      EquipCase{"royal", "", "wooden", 1, 10, 1000, 2, 1010},     // empty is not "hair"
                      EquipCase{"royal", "royal", "axe", INT_MAX, 100, 3000, 20, INT_MAX}));  // saturates

// The new health comes from the current maximum: 215 + 5 = 220. InitialHealth, still 115 before
// the call, is raised to the same 220, and the character is healed from 17 to full.
TEST_F(ClothesTest, LevelUpAddsFiveAndHeals) {
  BuildLevel();
  health->MaximumHealth = 215;
  health->CurrentHealth = 17;
  clothes->SubisteNivel();
  EXPECT_EQ(health->InitialHealth, 220);
  EXPECT_EQ(health->MaximumHealth, 220);
  EXPECT_EQ(health->CurrentHealth, 220);
  EXPECT_EQ(personaje->_vida, 220);
  EXPECT_EQ(hpText->text, "220/220");
  EXPECT_EQ(SlotOf(chestSlot), "armadura:composite");  // not dressed again
}

TEST_F(ClothesTest, DamageIsCopiedToTheHud) {
  BuildLevel();
  // Health is changed directly, so the HUD learns of it only through RecibioDamage. The maximum
  // stays 115.
  health->CurrentHealth = 40;
  clothes->RecibioDamage();
  EXPECT_EQ(manager->_actualHp, 40);
  EXPECT_EQ(hpText->text, "40/115");
}

// A separate engine holds a Clothes with no slots and no Health. Starting it, levelling up and
// taking damage must each get by with log lines.
TEST_F(ClothesTest, MissingSlotsAndHealthAreLogged) {
  tz::Engine bare{tz::EngineConfig{&store}};
  Clothes* c = nullptr;
  bare.Build([&] { c = bare.CreateObject("C")->AddComponent<Clothes>(); });
  bare.Tick();
  c->SubisteNivel();
  c->RecibioDamage();
  EXPECT_TRUE(log.Contains("Clothes: no sprite slot for Armas"));
  EXPECT_TRUE(log.Contains("Clothes: no Health set"));
}

// Runs Equipo in an engine of its own, without a level. Build is called by each test rather than
// by SetUp, so a test can save keys before Equipo starts and reads them.
class EquipoTest : public ::testing::Test {
 protected:
  // Declared before the engine, which is given its address: members are built in this order and
  // destroyed in reverse, so the store outlives the engine.
  tz::MemoryPrefStore store;
  tz::Engine engine{tz::EngineConfig{&store}};
  tz::LogCapture log;
  Equipo* equipo = nullptr;
  tz::SpriteResolver *body = nullptr, *left = nullptr, *right = nullptr, *helmet = nullptr, *weapon = nullptr;

  void Build() {
    engine.Build([&] {
      tz::GameObject* o = engine.CreateObject("Equipo");
      auto slot = [&](const char* n) { return engine.CreateObject(n, o)->AddComponent<tz::SpriteResolver>(); };
      body = slot("Body");
      left = slot("Left");
      right = slot("Right");
      helmet = slot("Helmet");
      weapon = slot("Weapon");
      // A marker label: if it is still there after the start, Equipo has left the helmet alone.
      helmet->SetCategoryAndLabel("helmet", "scene");
      equipo = o->AddComponent<Equipo>();
      // The position in this list decides the category: 0 is armadura, 1 is brazo_izq and 2 is
      // brazo_der.
      equipo->_armadura = {body, left, right};
      equipo->_helmet = helmet;
      equipo->_weapon = weapon;
    });
    engine.Tick();
  }
};

// Armour falls back to "plomo" when no key is saved, but the helmet has no such default and keeps
// what the scene gave it.
TEST_F(EquipoTest, NoSavedKeysShowsPlomoAndLeavesTheHelmet) {
  Build();
  EXPECT_EQ(body->category() + ":" + body->label(), "armadura:plomo");
  EXPECT_EQ(left->category() + ":" + left->label(), "brazo_izq:plomo");
  EXPECT_EQ(right->category() + ":" + right->label(), "brazo_der:plomo");
  EXPECT_EQ(helmet->label(), "scene");
}

TEST_F(EquipoTest, SavedLabelsAndWeapon) {
  store.SetString("helmet", "vikingo");
  store.SetString("armor", "oro");
  Build();
  EXPECT_EQ(helmet->category() + ":" + helmet->label(), "helmet:vikingo");
  EXPECT_EQ(body->label(), "oro");
  equipo->SetWeapon("hacha");
  EXPECT_EQ(weapon->category() + ":" + weapon->label(), "Armas:hacha");
  // With one slot left, index 1 has nowhere to go, so SetArmadura must log brazo_izq instead of
  // reading past the end.
  equipo->_armadura.resize(1);
  equipo->SetArmadura("x");
  EXPECT_TRUE(log.Contains("no sprite slot for brazo_izq"));
}

class WeaponHelpersTest : public LevelFixture {};

TEST_F(WeaponHelpersTest, CambiaArmasEquipsFromItsList) {
  BuildLevel();
  tz::Weapon *w0 = nullptr, *w1 = nullptr;
  CambiaArmas* cambia = nullptr;
  engine.Build([&] {
    w0 = engine.CreateObject("W0", player)->AddComponent<tz::Weapon>();
    w1 = engine.CreateObject("W1", player)->AddComponent<tz::Weapon>();
    cambia = player->AddComponent<CambiaArmas>();
    cambia->_charHandleWeapon = weapon;
    cambia->_armas = {w0, w1};
    cambia->_weaponId = 1;
  });
  engine.Tick();  // Start equips weapon 1
  EXPECT_EQ(weapon->currentWeapon(), w1);
  // Moves away from weapon 1, so that the A key below has a visible effect when it equips
  // _weaponId again.
  cambia->CambiarArma(0);
  EXPECT_EQ(weapon->currentWeapon(), w0);
  engine.input().SetKey("A", true);
  engine.Tick();
  EXPECT_EQ(weapon->currentWeapon(), w1);
  // Two weapons make 0 and 1 the valid ids; 2 is the first one past the end. A bad id keeps the
  // current weapon.
  for (int bad : {-1, 2, 99}) cambia->CambiarArma(bad);
  EXPECT_EQ(weapon->currentWeapon(), w1);
  EXPECT_TRUE(log.Contains("CambiaArmas: no weapon with id 99"));
}

TEST_F(WeaponHelpersTest, GuardarItemsSavesAndEquipsSlotOne) {
  BuildLevel();
  tz::Inventory* inv = nullptr;
  tz::InventoryInputManager* in = nullptr;
  GuardarItems* guardar = nullptr;
  engine.Build([&] {
    tz::GameObject* o = engine.CreateObject("Inventario");
    inv = o->AddComponent<tz::Inventory>();
    in = o->AddComponent<tz::InventoryInputManager>();
    in->TargetInventory = inv;
    guardar = o->AddComponent<GuardarItems>();
    guardar->_inventory = inv;
    guardar->_invInput = in;
    o->AddComponent<EquipandoManager>();
  });
  // Slots count from zero, so "pocion" is slot 0 and "espada" is slot 1, the one W selects and
  // equips.
  inv->AddItem("pocion");
  inv->AddItem("espada");
  engine.input().SetKey("Q", true);
  engine.Tick();
  // Q alone must have written the inventory; W is not pressed until after this check.
  EXPECT_TRUE(store.HasKey(inv->PrefKey()));
  engine.input().SetKey("W", true);
  engine.Tick();
  EXPECT_EQ(in->CurrentlySelectedSlot, 1);
  EXPECT_TRUE(log.Has("equip espada"));
}

}  // namespace

/*
 * Assembles a playable level in memory and connects its parts by hand. A test first adjusts the
 * saved keys, sceneMaxHealth or tablaSemilla, then calls BuildLevel, which creates all objects in
 * one Build call, assigns their references and runs one frame. After that the member pointers lead
 * to the live objects, RunFor moves game time on, and Stored shows what ended up in the profile.
 */
#pragma once
// A level-like object set built in code: the run manager with its HUD labels,
// bar and fader, the player character with its framework abilities, health,
// weapon handler, progression and equipment components and sprite slots, a
// level manager with one checkpoint, and the lives keeper. Saved keys can be
// seeded in `store` before BuildLevel().
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Personaje.h"
#include "core/PhysicsLayers.h"
#include "core/ProfileKeys.h"
#include "core/GameSignals.h"
#include "core/TheManager.h"
#include "economy/Clothes.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Physics2D.h"
#include "platform/engine/Ui.h"
#include "platform/framework/Character.h"
#include "platform/framework/CharacterController.h"
#include "platform/framework/CharacterHandleWeapon.h"
#include "platform/framework/CheckPoint.h"
#include "platform/framework/Fader.h"
#include "platform/framework/Health.h"
#include "platform/framework/LevelManager.h"
#include "platform/framework/LivesManager.h"

class LevelFixture : public ::testing::Test {
 protected:
  // Declared before the engine, which is given its address: members are destroyed in reverse
  // order, so the store outlives the engine.
  tz::MemoryPrefStore store;
  tz::Engine engine{tz::EngineConfig{&store}};
  tz::LogCapture log;

  // Every pointer from here to `lives` is null until BuildLevel sets it. The engine creates the
  // objects and the fixture deletes none of them.
  TheManager* manager = nullptr;
  tz::Text *hpText = nullptr, *coinText = nullptr, *cofreText = nullptr, *mobsText = nullptr, *expText = nullptr,
           *lvText = nullptr;
  tz::Image* barra = nullptr;
  tz::Fader* fader = nullptr;
  tz::GameObject* hudObj = nullptr;

  tz::GameObject* player = nullptr;
  tz::Character* character = nullptr;
  tz::Health* health = nullptr;
  tz::CharacterHorizontalMovement* mov = nullptr;
  tz::CharacterJump* jump = nullptr;
  tz::CharacterWallClinging* wall = nullptr;
  tz::CharacterHandleWeapon* weapon = nullptr;
  Personaje* personaje = nullptr;
  Clothes* clothes = nullptr;
  tz::SpriteRenderer* hair = nullptr;
  tz::SpriteResolver *helmetSlot = nullptr, *chestSlot = nullptr, *lShoulderSlot = nullptr, *rShoulderSlot = nullptr,
                     *armaSlot = nullptr;

  tz::LevelManager* levelManager = nullptr;
  tz::CheckPoint* checkpoint = nullptr;
  tz::LivesManager* lives = nullptr;

  // Scene values the tests may change before BuildLevel().
  int sceneMaxHealth = 100;
  // The 100 sits at index 1 and the other ten entries are zero. BuildLevel hands the table to the
  // character's _expPorNivel, so another table has to be assigned before that call.
  std::vector<int> tablaSemilla = {0, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0};  // 11 entries, seed 100

  void SetUp() override {}
  void TearDown() override {}

  tz::Text* Label(tz::GameObject* parent, const char* name) {
    tz::GameObject* o = engine.CreateObject(name, parent);
    return o->AddComponent<tz::Text>();
  }
  // Hangs the new object under `player`, so the player must have been created already; with a null
  // parent the slot would not belong to the character.
  tz::SpriteResolver* Slot(const char* name) {
    tz::GameObject* o = engine.CreateObject(name, player);
    o->AddComponent<tz::SpriteRenderer>();
    return o->AddComponent<tz::SpriteResolver>();
  }

  // Builds the level and runs the first frame (every Start).
  void BuildLevel() {
    // One Build call covers everything, so no component starts before the references assigned
    // further down are in place.
    engine.Build([&] {
      lives = engine.CreateObject("Lives")->AddComponent<tz::LivesManager>();

      levelManager = engine.CreateObject("LevelManager")->AddComponent<tz::LevelManager>();
      tz::GameObject* cpObj = engine.CreateObject("CheckPoint");
      // Set apart from the player, who is given no position, so that a move to the checkpoint can
      // be told from staying put.
      cpObj->SetPosition({3, 4, 0});
      checkpoint = cpObj->AddComponent<tz::CheckPoint>();
      checkpoint->FacingDirection = tz::FacingDirection::Left;

      tz::GameObject* m = engine.CreateObject("TheManager");
      hudObj = engine.CreateObject("Hud");
      hpText = Label(hudObj, "Hp");
      coinText = Label(hudObj, "Coins");
      cofreText = Label(hudObj, "Cofres");
      mobsText = Label(hudObj, "Mobs");
      expText = Label(hudObj, "Exp");
      lvText = Label(hudObj, "Lv");
      barra = engine.CreateObject("Barra", hudObj)->AddComponent<tz::Image>();
      tz::GameObject* f = engine.CreateObject("Fader");
      // Alpha starts at 0, so the fader's image is invisible until something fades it.
      f->AddComponent<tz::Image>()->color = {0, 0, 0, 0};
      fader = f->AddComponent<tz::Fader>();

      manager = m->AddComponent<TheManager>();
      manager->_hpText = hpText;
      manager->_coinCounterText = coinText;
      manager->_cofreCounterText = cofreText;
      manager->_mobsCounterText = mobsText;
      manager->_expText = expText;
      manager->_lvText = lvText;
      manager->_barra = barra;
      manager->_fader = fader;
      manager->_cofresRequeridos = 3;
      manager->_mobsRequeridos = 5;
      // The labels and the bar are children of this one object, so switching it off hides the
      // whole HUD.
      manager->_uiDisable = {hudObj};
      manager->_checkPoint = checkpoint;

      player = engine.CreateObject("Player");
      player->SetTag("Player");
      player->SetLayer(tazu::kLayerPlayer);
      player->AddComponent<tz::Collider2D>()->size = {0.8f, 1.4f};
      player->AddComponent<tz::CharacterController>();
      character = player->AddComponent<tz::Character>();
      health = player->AddComponent<tz::Health>();
      // The chain gives all three values the same number, so the character starts at full health
      // whatever sceneMaxHealth a test chose.
      health->InitialHealth = health->MaximumHealth = health->CurrentHealth = sceneMaxHealth;
      mov = player->AddComponent<tz::CharacterHorizontalMovement>();
      jump = player->AddComponent<tz::CharacterJump>();
      wall = player->AddComponent<tz::CharacterWallClinging>();
      weapon = player->AddComponent<tz::CharacterHandleWeapon>();

      tz::GameObject* hairObj = engine.CreateObject("Hair", player);
      hair = hairObj->AddComponent<tz::SpriteRenderer>();
      helmetSlot = Slot("Helmet");
      chestSlot = Slot("Chest");
      lShoulderSlot = Slot("LShoulder");
      rShoulderSlot = Slot("RShoulder");
      armaSlot = Slot("Arma");

      personaje = player->AddComponent<Personaje>();
      clothes = player->AddComponent<Clothes>();
      personaje->_expPorNivel = tablaSemilla;
      personaje->_health = health;
      personaje->_charMov = mov;
      personaje->_charJump = jump;
      personaje->_charWall = wall;
      // Clothes and the run manager both follow the character, so these two calls come after all
      // three components exist and before the first frame.
      clothes->SeguirNivel(*personaje);
      manager->SeguirPersonaje(*personaje);

      clothes->_health = health;
      clothes->_hairSpr = hair;
      clothes->_helmetResolver = helmetSlot;
      clothes->_chestResolver = chestSlot;
      clothes->_leftShoulderResolver = lShoulderSlot;
      clothes->_rightShoulderResolver = rShoulderSlot;
      clothes->_armaResolver = armaSlot;
    });
    engine.Tick();
  }

  // Runs frames until `seconds` of game time have passed.
  void RunFor(float seconds) {
    // The cast drops the fraction, so a quotient of 119.99 becomes 119; the two extra frames make
    // sure the requested time is reached, at the cost of running slightly over.
    const int frames = static_cast<int>(seconds / tz::Time::kFixedDelta) + 2;
    for (int i = 0; i < frames; ++i) engine.Tick();
  }

  // Reads the store itself and not a component's copy; a key that was never written gives the
  // key's own default.
  int Stored(const IntKey& k) { return store.GetInt(k.name, k.def); }
};

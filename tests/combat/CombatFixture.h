#pragma once
// A bare engine with an in-memory profile and a log capture, plus helpers to
// build the few objects the combat components touch: tagged touchers,
// feedback players, counting templates and the optional run manager and
// player character.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/Personaje.h"
#include "core/GameSignals.h"
#include "core/TheManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Physics2D.h"
#include "platform/fx/FeedbackPlayer.h"

class CombatFixture : public ::testing::Test {
 protected:
  tz::MemoryPrefStore store;
  tz::Engine engine{tz::EngineConfig{&store}};
  tz::LogCapture log;

  void SetUp() override {}
  void TearDown() override {}

  tz::Collider2D* Toucher(const char* tag, tz::Vec3 at = {}) {
    tz::Collider2D* c = nullptr;
    engine.Build([&] {
      tz::GameObject* o = engine.CreateObject(std::string("Toucher_") + tag);
      o->SetTag(tag);
      o->SetPosition(at);
      c = o->AddComponent<tz::Collider2D>();
    });
    return c;
  }
  tz::FeedbackPlayer* Feed(const char* name = "Feed") {
    tz::FeedbackPlayer* f = nullptr;
    engine.Build([&] { f = engine.CreateObject(name)->AddComponent<tz::FeedbackPlayer>(); });
    return f;
  }
  tz::GameObject* Obj(const char* name, tz::Vec3 at = {}, tz::GameObject* parent = nullptr) {
    tz::GameObject* o = nullptr;
    engine.Build([&] {
      o = engine.CreateObject(name, parent);
      o->SetPosition(at);
    });
    return o;
  }
  // An empty template: its copies are plain objects named `name`.
  static tz::Prefab Plain(const char* name) {
    return tz::MakePrefab(name, [](tz::GameObject&) {});
  }
  // The run manager and the character follow each other as a level's builder
  // hands them over, whichever comes first.
  TheManager* Manager() {
    TheManager* m = nullptr;
    engine.Build([&] { m = engine.CreateObject("TheManager")->AddComponent<TheManager>(); });
    if (Personaje* p = Personaje::_instance.Get()) m->SeguirPersonaje(*p);
    return m;
  }
  Personaje* Player(tz::Vec3 at) {
    Personaje* p = nullptr;
    engine.Build([&] {
      tz::GameObject* o = engine.CreateObject("Player");
      o->SetTag("Player");
      o->SetPosition(at);
      p = o->AddComponent<Personaje>();
    });
    if (TheManager* m = TheManager::_instance.Get()) m->SeguirPersonaje(*p);
    return p;
  }

  // Every object named `name`, roots and descendants, in creation order per level.
  std::vector<tz::GameObject*> Named(const std::string& name) const {
    std::vector<tz::GameObject*> out;
    std::function<void(tz::GameObject*)> walk = [&](tz::GameObject* o) {
      if (!o->IsDestroyed() && o->name() == name) out.push_back(o);
      for (tz::GameObject* c : o->children()) walk(c);
    };
    for (tz::GameObject* r : engine.roots()) walk(r);
    return out;
  }

  void RunFor(float seconds) {
    const int frames = static_cast<int>(seconds / tz::Time::kFixedDelta) + 1;
    for (int i = 0; i < frames; ++i) engine.Tick();
  }
};

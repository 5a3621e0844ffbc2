// The boss fight: zone, wake-up area, the boss, the removable scene object,
// the doors and the boss template.
#include <gtest/gtest.h>

#include "CombatFixture.h"
#include "combat/Jefes.h"
#include "combat/LevelObjectPrefabs.h"
#include "combat/Marcadores.h"
#include "core/ProfileKeys.h"
#include "platform/framework/Health.h"
#include "platform/fx/Tween.h"

namespace {

using tz::Vec3;

// Builds the pieces of a boss fight by hand and checks how they hand over to each other. A zone
// reads the stored "Boss" key with its id and spawns a boss or a portal under an anchor; the
// wake-up area reaches the boss through the static BossCode::_instance; a defeated boss writes the
// key that a zone reads on a later entry. Most tests call the trigger and boss methods directly
// and look at once, ticking only where Start, input, contacts, removal or a delay needs a frame.
// DoorTest adds a door to the same fixture.
class BossTest : public CombatFixture {
 protected:
  // The parent that spawned objects are counted under. Boss() does not set it, so a test that uses
  // Children() with Boss() must assign it first.
  tz::GameObject* anchor = nullptr;
  tz::GameObject* wake = nullptr;
  tz::GameObject* activador = nullptr;
  ZonaBoss* zone = nullptr;

  // The wake-up area starts inactive and the activador active, the reverse of what a successful
  // entry leaves, so both changes show. A second call points the fixture at new objects, while the
  // old ones stay in the engine.
  void Zone(int id) {
    anchor = Obj("Padre", {5, 2, 0});
    wake = Obj("Despierta");
    engine.Build([&] { wake->AddComponent<DespiertaJefe>(); });
    wake->SetActive(false);
    activador = Obj("Activador");
    engine.Build([&] {
      tz::GameObject* z = engine.CreateObject("ZonaBoss");
      zone = z->AddComponent<ZonaBoss>();
      zone->_ppId = id;
      zone->_boss = Plain("Jefe");
      zone->_portal = Plain("Portal");
      zone->_padre = anchor;
      zone->_activador = activador;
      zone->_despiertaJefe = wake;
    });
  }
  size_t Children(const char* name) const {
    size_t n = 0;
    // Adds 1 or 0 per child; one that is destroyed but still listed does not count.
    for (tz::GameObject* c : anchor->children()) n += !c->IsDestroyed() && c->name() == name;
    return n;
  }
  // The boss starts invulnerable, as before a fight. Its _padre is left unset, because Start takes
  // it from the parent on the first tick. The health is handed out through the optional pointer.
  BossCode* Boss(int id, tz::GameObject* parent, tz::Health** health = nullptr) {
    BossCode* b = nullptr;
    engine.Build([&] {
      tz::GameObject* o = engine.CreateObject("Jefe", parent);
      auto* h = o->AddComponent<tz::Health>();
      h->Invulnerable = true;
      b = o->AddComponent<BossCode>();
      b->_bossId = id;
      b->_portal = Plain("Portal");
      b->_wakeFeed = o->AddComponent<tz::FeedbackPlayer>();
      b->_health = h;
      if (health) *health = h;
    });
    return b;
  }
};

TEST_F(BossTest, AliveBossSpawnsAtTheAnchorAndOpensTheWakeUpArea) {
  Zone(3);
  // Nothing is stored under Boss3 here, so a missing value counts as alive.
  zone->OnTriggerEnter2D(Toucher("Player"));
  ASSERT_EQ(Children("Jefe"), 1u);
  EXPECT_EQ(Children("Portal"), 0u);
  EXPECT_EQ(anchor->GetChild(0)->position(), (Vec3{5, 2, 0}));
  EXPECT_EQ(anchor->GetChild(0)->eulerAngles(), (Vec3{0, 0, 0}));
  EXPECT_TRUE(wake->activeSelf());
  EXPECT_FALSE(activador->activeSelf());
}

TEST_F(BossTest, AnyStoredValueButAliveSpawnsOnlyThePortal) {
  // The comparison is exact: an empty string and a capitalised "Alive" both lead to the portal.
  // Each round builds a new zone and anchor, so the count is 1 every time.
  for (const char* estado : {"defeated", "dead", "", "Alive"}) {
    SCOPED_TRACE(estado);
    store.SetString("Boss3", estado);
    Zone(3);
    zone->OnTriggerEnter2D(Toucher("Player"));
    EXPECT_EQ(Children("Portal"), 1u);
    EXPECT_EQ(Children("Jefe"), 0u);
    EXPECT_FALSE(wake->activeSelf());
    EXPECT_FALSE(activador->activeSelf());
  }
  store.SetString("Boss3", "alive");
  Zone(3);
  zone->OnTriggerEnter2D(Toucher("Player"));
  EXPECT_EQ(Children("Jefe"), 1u);
}

TEST_F(BossTest, ZoneIgnoresEverythingButThePlayer) {
  Zone(1);
  for (const char* tag : {"Enemy", "Colisionador", "Untagged"}) zone->OnTriggerEnter2D(Toucher(tag));
  zone->OnTriggerEnter2D(nullptr);
  EXPECT_EQ(anchor->childCount(), 0);
  EXPECT_TRUE(activador->activeSelf());
}

TEST_F(BossTest, ZoneFiresOnEveryEntryUnlessItDeactivatesItself) {
  for (bool self : {false, true}) {
    SCOPED_TRACE(self);
    Zone(4);
    engine.Build([&] {
      auto* c = zone->gameObject()->AddComponent<tz::Collider2D>();
      c->isTrigger = true;
      c->size = {2, 2};
    });
    // The zone becomes its own activador, so the first entry turns it off and the next two find no
    // active trigger: 1 boss instead of 3.
    if (self) zone->_activador = zone->gameObject();
    tz::Collider2D* player = Toucher("Player", {0, 0, 0});
    for (int entry = 0; entry < 3; ++entry) {
      player->gameObject()->SetPosition({0, 0, 0});
      engine.Tick();
      // The player must be seen outside for a tick, or coming back would not be a new entry.
      player->gameObject()->SetPosition({50, 0, 0});
      engine.Tick();
    }
    EXPECT_EQ(Children("Jefe"), self ? 1u : 3u);
    EXPECT_EQ(zone->gameObject()->activeSelf(), !self);
    // Takes this round's player away before the next adds its own. The first round's zone stays
    // active in the same place, but it spawns under its own anchor, which Children() no longer
    // looks at.
    player->gameObject()->SetActive(false);
  }
}

TEST_F(BossTest, ZoneWithoutBossTemplateKeepsTheWakeUpAreaShut) {
  Zone(2);
  // With the boss still alive, the missing template is what stops the entry: it is logged and the
  // area stays shut. The second entry takes the portal branch and meets the missing anchor.
  zone->_boss = nullptr;
  zone->_padre = nullptr;
  zone->OnTriggerEnter2D(Toucher("Player"));
  EXPECT_FALSE(wake->activeSelf());
  EXPECT_TRUE(log.Contains("ZonaBoss: no boss template"));
  zone->_portal = Plain("Portal");
  store.SetString("Boss2", "defeated");
  zone->OnTriggerEnter2D(Toucher("Player"));
  EXPECT_EQ(Named("Portal").size(), 1u);  // no anchor: at the zone, with no parent
  EXPECT_TRUE(log.Contains("ZonaBoss: no anchor"));
}

TEST_F(BossTest, WakeUpAreaWakesTheLastBossAndSwitchesOff) {
  anchor = Obj("Padre");
  BossCode* first = Boss(1, anchor);
  BossCode* last = Boss(2, anchor);
  // Holds without a tick: a boss registers itself as soon as it is built, and the later one
  // replaces the earlier.
  EXPECT_EQ(BossCode::_instance.Get(), last);
  DespiertaJefe* d = nullptr;
  engine.Build([&] { d = engine.CreateObject("Despierta")->AddComponent<DespiertaJefe>(); });
  d->OnTriggerEnter2D(Toucher("Enemy"));
  EXPECT_TRUE(d->gameObject()->activeSelf());
  d->OnTriggerEnter2D(Toucher("Player"));
  EXPECT_EQ(last->_wakeFeed->playCount, 1);
  EXPECT_EQ(first->_wakeFeed->playCount, 0);
  EXPECT_FALSE(d->gameObject()->activeSelf());
}

TEST_F(BossTest, WakeUpAreaWithoutBossLogs) {
  DespiertaJefe* d = nullptr;
  engine.Build([&] { d = engine.CreateObject("Despierta")->AddComponent<DespiertaJefe>(); });
  d->OnTriggerEnter2D(Toucher("Player"));
  EXPECT_TRUE(log.Contains("DespiertaJefe: no boss"));
  // The area switches off even when there was no boss to wake.
  EXPECT_FALSE(d->gameObject()->activeSelf());
}

TEST_F(BossTest, QKeyWakesTheBossAtAnyTime) {
  BossCode* b = Boss(1, Obj("Padre"));
  engine.Tick();
  engine.input().SetKey("Q", true);
  engine.Tick();
  // The key is still held on this second tick and must not count again; only a release and a new
  // press bring the count to 2.
  engine.Tick();
  EXPECT_EQ(b->_wakeFeed->playCount, 1);
  engine.input().SetKey("Q", false);
  engine.Tick();
  engine.input().SetKey("Q", true);
  engine.Tick();
  EXPECT_EQ(b->_wakeFeed->playCount, 2);
}

TEST_F(BossTest, DefeatSpawnsThePortalSavesAndRemovesTheHealthBar) {
  anchor = Obj("Padre", {1, 1, 0});
  BossCode* b = Boss(12, anchor);
  // Moved off the anchor, so a portal at {1, 1, 0} proves that the anchor's position is used and
  // not the boss's {4, 1, 0}.
  b->gameObject()->SetPosition({4, 1, 0});
  tz::GameObject* bar = Obj("HealthBar|Jefe12");
  tz::GameObject* otherBar = Obj("HealthBar|Jefe3");
  engine.Tick();  // Start: the anchor is the parent
  EXPECT_EQ(b->_padre.Get(), anchor);
  b->CallMethod("BossDerrotado");
  ASSERT_EQ(Children("Portal"), 1u);
  for (tz::GameObject* c : anchor->children()) {
    if (c->name() == "Portal") {
      EXPECT_EQ(c->position(), (Vec3{1, 1, 0}));
    }
  }
  EXPECT_EQ(store.GetString("Boss12", ""), "defeated");
  // The id goes into the key without padding: 12 gives "Boss12".
  EXPECT_FALSE(store.HasKey("Boss012"));
  EXPECT_TRUE(log.Has("destruido jefe"));
  // The bar's removal shows after a tick. BossDerrotado leaves the boss itself in place, unlike
  // DestruyeBoss.
  engine.Tick();
  EXPECT_EQ(engine.Find("HealthBar|Jefe12"), nullptr);
  EXPECT_EQ(engine.Find("HealthBar|Jefe3"), otherBar);
  EXPECT_NE(b->gameObject(), nullptr);
  EXPECT_FALSE(b->IsDestroyed());
  (void)bar;
}

TEST_F(BossTest, DefeatWithoutHealthBarIsSilent) {
  BossCode* b = Boss(5, Obj("Padre"));
  engine.Tick();
  // Drops the setup's lines, so the exact comparison below proves that a missing bar adds no
  // warning.
  log.Clear();
  b->BossDerrotado();
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"destruido jefe"}));
}

TEST_F(BossTest, DestruyeBossRemovesTheBarAndTheBoss) {
  BossCode* b = Boss(7, Obj("Padre"));
  Obj("HealthBar|Jefe7");
  engine.Tick();
  // A Ref reads as null once its target is destroyed, where the raw pointer would dangle.
  tz::Ref<BossCode> ref(b);
  b->CallMethod("DestruyeBoss");
  engine.Tick();
  EXPECT_EQ(ref.Get(), nullptr);
  EXPECT_EQ(BossCode::_instance.Get(), nullptr);
  EXPECT_EQ(engine.Find("HealthBar|Jefe7"), nullptr);
}

TEST_F(BossTest, BossMusicPlaysThemeTwoAndMakesTheBossVulnerable) {
  tz::Health* h = nullptr;
  BossCode* b = Boss(1, Obj("Padre"), &h);
  b->PlayBossMusic();  // no music player: only the vulnerability changes
  EXPECT_FALSE(h->Invulnerable);
  std::vector<int> themes;
  tz::Engine::Current().Get<GameSignals>().colocarTema.Connect([&](int t) { themes.push_back(t); });
  // Set back to true, or the second call's effect could not be told from the first's.
  h->Invulnerable = true;
  b->CallMethod("PlayBossMusic");
  EXPECT_EQ(themes, (std::vector<int>{2}));
  EXPECT_FALSE(h->Invulnerable);
  b->_health = nullptr;
  b->PlayBossMusic();
  EXPECT_TRUE(log.Contains("BossCode: no boss health"));
}

TEST_F(BossTest, BossGlobalLastStartedWinsAndRemovesItself) {
  BossGlobal *a = nullptr, *b = nullptr;
  engine.Build([&] { a = engine.CreateObject("GlobalA")->AddComponent<BossGlobal>(); });
  engine.Tick();
  engine.Build([&] { b = engine.CreateObject("GlobalB")->AddComponent<BossGlobal>(); });
  // Still the first one: BossGlobal registers in Start, on the next tick, while BossCode does so
  // when built.
  EXPECT_EQ(BossGlobal::_instance.Get(), a);
  engine.Tick();
  EXPECT_EQ(BossGlobal::_instance.Get(), b);
  b->CallMethod("DestruyeBoss");
  engine.Tick();
  // Removing the current instance leaves null; it does not fall back to the first one, which is
  // still in the scene.
  EXPECT_EQ(BossGlobal::_instance.Get(), nullptr);
  EXPECT_EQ(engine.Find("GlobalB"), nullptr);
  EXPECT_EQ(engine.Find("GlobalA"), a->gameObject());
}

// Adds a door whose mode picks one of two animations by id: exactly "open" runs "arriba", anything
// else runs "abajo".
class DoorTest : public BossTest {
 protected:
  PuertaJefe* door = nullptr;
  tz::TweenAnimation *arriba = nullptr, *abajo = nullptr;
  tz::GameObject *cerrada = nullptr, *act = nullptr;
  void Door(const char* mode) {
    cerrada = Obj("Cerrada");
    act = Obj("Activador");
    // Starts inactive, unlike the zone's activador, because closing the door turns this one on.
    act->SetActive(false);
    engine.Build([&] {
      tz::GameObject* anim = engine.CreateObject("DoorAnim");
      arriba = anim->AddComponent<tz::TweenAnimation>();
      arriba->id = "arriba";
      arriba->type = tz::TweenType::Move;
      // Sits on a child of the animation object, so the door has to search below _dgAnim as well
      // as on it.
      abajo = engine.CreateObject("Hoja", anim)->AddComponent<tz::TweenAnimation>();
      abajo->id = "abajo";
      abajo->type = tz::TweenType::Move;
      door = engine.CreateObject("Puerta")->AddComponent<PuertaJefe>();
      door->_openOrClose = mode;
      door->_dgAnim = anim;
      door->_puertaCerrada = cerrada;
      door->_activador = act;
    });
  }
};

TEST_F(DoorTest, OpenRunsArribaAndShowsTheClosedDoor) {
  Door("open");
  // Hidden first, so that the door showing it again can be seen.
  cerrada->SetActive(false);
  door->OnTriggerEnter2D(Toucher("Enemy"));
  EXPECT_FALSE(arriba->IsPlaying());
  door->OnTriggerEnter2D(Toucher("Player"));
  EXPECT_TRUE(arriba->IsPlaying());
  EXPECT_FALSE(abajo->IsPlaying());
  EXPECT_TRUE(cerrada->activeSelf());
  EXPECT_FALSE(act->activeSelf());
}

TEST_F(DoorTest, AnyOtherModeRunsAbajoHidesTheDoorAndActivates) {
  for (const char* mode : {"close", "", "Open"}) {
    SCOPED_TRACE(mode);
    Door(mode);
    door->OnTriggerEnter2D(Toucher("Player"));
    EXPECT_TRUE(abajo->IsPlaying());
    EXPECT_FALSE(arriba->IsPlaying());
    EXPECT_FALSE(cerrada->activeSelf());
    EXPECT_TRUE(act->activeSelf());
  }
}

TEST_F(DoorTest, DoorWithoutAnimationStillSwitchesTheDoor) {
  Door("open");
  door->_dgAnim = nullptr;
  cerrada->SetActive(false);
  door->OnTriggerEnter2D(Toucher("Player"));
  EXPECT_TRUE(cerrada->activeSelf());
  EXPECT_TRUE(log.Contains("PuertaJefe: no door animation"));
}

TEST_F(BossTest, BossTemplateFightsToTheEnd) {
  anchor = Obj("Padre", {2, 0, 0});
  tz::GameObject* bar = Obj("HealthBar|Jefe9");
  tz::GameObject* o = engine.Instantiate(tazu::MakeBossPrefab(9), Vec3{2, 0, 0}, {}, anchor);
  ASSERT_NE(o, nullptr);
  auto* boss = o->GetComponent<BossCode>();
  auto* h = o->GetComponent<tz::Health>();
  ASSERT_NE(boss, nullptr);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(BossCode::_instance.Get(), boss);
  EXPECT_EQ(boss->_bossId, 9);
  EXPECT_EQ(h->MaximumHealth, 120);
  EXPECT_EQ(o->GetComponent<tz::SpriteRenderer>()->sprite, "boss.idle.0");
  engine.Tick();
  EXPECT_EQ(boss->_padre.Get(), anchor);
  h->Damage(500, nullptr, 0, 0);
  // The hit of 500 is dropped whole, leaving all 120 points.
  EXPECT_EQ(h->CurrentHealth, 120);  // invulnerable before the fight
  boss->DespertarBoss();
  EXPECT_EQ(boss->_wakeFeed->playCount, 1);
  boss->PlayBossMusic();
  // Now vulnerable, the boss dies inside this call: the save and the portal are checked before the
  // next tick, and only the bar's removal waits for it.
  h->Damage(500, nullptr, 0, 0);
  EXPECT_TRUE(h->isDead());
  EXPECT_EQ(store.GetString("Boss9", ""), "defeated");
  EXPECT_EQ(Children("Portal"), 1u);
  engine.Tick();
  EXPECT_EQ(engine.Find("HealthBar|Jefe9"), nullptr);
  tz::Ref<tz::GameObject> ref(o);
  RunFor(0.8f);
  EXPECT_NE(ref.Get(), nullptr);  // removed one second after the defeat
  // Together with the tick above, about 0.82 s had passed before this step and about 1.12 s after
  // it, which brackets the one-second removal.
  RunFor(0.3f);
  EXPECT_EQ(ref.Get(), nullptr);
  EXPECT_EQ(Children("Portal"), 1u);
  (void)bar;
}

// The scene markers carry no behaviour: touched by the player and left to run,
// they schedule, spawn, remove, save and log nothing, and stay where they are.
TEST_F(BossTest, MarkersAreInertComponents) {
  tz::GameObject* o = nullptr;
  std::vector<tz::Component*> markers;
  engine.Build([&] {
    o = engine.CreateObject("Marcas");
    o->SetPosition({3, 1, 0});
    markers = {o->AddComponent<ActivaBoss>(), o->AddComponent<Activador>(),    o->AddComponent<ZonaJefe>(),
               o->AddComponent<ExtraLife>(),  o->AddComponent<DineroManager>(), o->AddComponent<DestruyeObjetos>()};
  });
  tz::Collider2D* player = Toucher("Player", {3, 1, 0});
  // Counted after the player is created, so that only objects the markers add or remove would
  // change it.
  const size_t objects = engine.ObjectCount();
  for (tz::Component* m : markers) {
    m->OnTriggerEnter2D(player);
    m->OnTriggerExit2D(player);
  }
  // Gives any delayed action time to show before the counts are compared.
  RunFor(2);
  EXPECT_EQ(engine.ObjectCount(), objects);
  EXPECT_EQ(engine.PendingInvokes(), 0u);
  EXPECT_EQ(engine.RunningRoutines(), 0u);
  EXPECT_TRUE(store.List().empty());
  // The message is built only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
  EXPECT_EQ(o->position().x, 3);
  EXPECT_EQ(o->position().y, 1);
  EXPECT_TRUE(o->activeSelf());
}

}  // namespace

/*
 * Plays visits to a Halloween level and checks what is spawned, counted and stored. MakeLevel
 * builds the level and runs one frame, in which the event reads the stored state for its level
 * number and spawns a ghost and a candy only when that state is "yes". Picks raise the counter of
 * the event registered in _instance, and SaveCandy adds that counter to the total, stores "no" and
 * destroys the ghost's anchor. Stored values outlive the level, so a second MakeLevel acts as a
 * later visit. The witch is spawned on request and has her own timed routine.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/ProfileKeys.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "presentation/BrujaMove.h"
#include "presentation/CandySpawn.h"
#include "presentation/DulcePick.h"
#include "presentation/EventoHalloween.h"

namespace {

class HalloweenTest : public ::testing::Test {
 protected:
  tz::Engine engine;
  tz::LogCapture log;

  // Plain pointers into the engine's objects. They must not be followed once the object is
  // destroyed and a frame has passed.
  struct Level {
    tz::GameObject* root = nullptr;
    EventoHalloween* evento = nullptr;
    tz::GameObject* spawnPos = nullptr;
    tz::GameObject* candyPos = nullptr;
    tz::GameObject* padre = nullptr;
  };

  // One Halloween level: the event with its three anchors and templates.
  Level MakeLevel(int candyLevel) {
    Level l;
    engine.Build([&] {
      l.root = engine.CreateObject("Level");
      l.spawnPos = engine.CreateObject("SpawnPos", l.root);
      l.spawnPos->SetPosition({4, 2, 0});
      l.candyPos = engine.CreateObject("CandyPos", l.root);
      l.candyPos->SetPosition({-3, 1, 0});
      l.padre = engine.CreateObject("Padre", l.root);
      l.padre->SetPosition({7, 5, 0});
      l.evento = l.root->AddComponent<EventoHalloween>();
      l.evento->_candyLevel = candyLevel;
      l.evento->_spawnPos = l.spawnPos;
      l.evento->_candyPos = l.candyPos;
      l.evento->_padre = l.padre;
      // No setup function, so the ghost is a bare object that tests can find by name only.
      l.evento->_ghost = tz::MakePrefab("Ghost", nullptr);
      l.evento->_candy = tz::MakePrefab("Candy", [](tz::GameObject& g) { g.AddComponent<DulcePick>(); });
      l.evento->_bruja = tz::MakePrefab("Bruja", [](tz::GameObject& g) { g.AddComponent<BrujaMove>(); });
    });
    engine.Tick();  // Start
    return l;
  }

  void LeaveLevel(Level& l) {
    // Destroying the root takes the event, anchors and spawned objects with it. Destroy only marks
    // them, so the tick is needed before they are gone.
    engine.Destroy(l.root);
    engine.Tick();
  }

  static int Count(tz::GameObject* parent, const std::string& name) {
    int n = 0;
    // Looks at direct children only. An object marked for destruction can still be listed until
    // the frame ends, so it is left out.
    for (tz::GameObject* c : parent->children()) n += c->name() == name && !c->IsDestroyed();
    return n;
  }

  // Picks n candies through the candy's own pick component.
  static void Pick(const Level& l, int n) {
    DulcePick* pick = l.candyPos->children().empty() ? nullptr
                                                     : l.candyPos->children().front()->GetComponent<DulcePick>();
    // A failed ASSERT returns from this helper alone, so the calling test would carry on. It fails
    // when no candy was spawned or the first child has no DulcePick.
    ASSERT_NE(pick, nullptr);
    for (int i = 0; i < n; ++i) pick->DulceObtenido();
  }
};

TEST_F(HalloweenTest, FirstVisitSpawnsGhostAndCandyAtTheirAnchors) {
  Level l = MakeLevel(3);
  EXPECT_EQ(l.evento->_candyCanAppear, "yes");
  EXPECT_EQ(EventoHalloween::_instance.Get(), l.evento);
  ASSERT_EQ(Count(l.spawnPos, "Ghost"), 1);
  ASSERT_EQ(Count(l.candyPos, "Candy"), 1);
  tz::GameObject* ghost = l.spawnPos->children().front();
  EXPECT_FLOAT_EQ(ghost->position().x, 4);
  EXPECT_FLOAT_EQ(ghost->position().y, 2);
  EXPECT_FLOAT_EQ(ghost->eulerAngles().z, 0);
  EXPECT_FLOAT_EQ(l.candyPos->children().front()->position().x, -3);
  EXPECT_EQ(log.Count("spawn de ghost)"), 1);
}

TEST_F(HalloweenTest, SavingTwoCandiesSwitchesTheLevelOffForLaterVisits) {
  // A total other than zero shows that saving adds to it: 5 + 2 = 7.
  kTotalCandy.Set(5);
  Level l = MakeLevel(3);
  Pick(l, 2);
  EXPECT_EQ(l.evento->_candyCounter, 2);
  l.evento->SaveCandy();
  EXPECT_EQ(tz::PlayerPrefs::GetString("Candy3"), "no");
  EXPECT_EQ(kTotalCandy.Get(), 7);
  EXPECT_EQ(l.evento->_candyCanAppear, "no");
  EXPECT_EQ(l.evento->_candyCounter, 2);  // not reset by saving
  // The anchor is only marked by SaveCandy; Find is checked after the frame that removes it.
  engine.Tick();
  EXPECT_EQ(engine.Find("SpawnPos"), nullptr);  // the ghost's anchor and the ghost are gone
  EXPECT_EQ(engine.Find("Ghost"), nullptr);
  LeaveLevel(l);

  log.Clear();
  Level again = MakeLevel(3);
  EXPECT_EQ(again.evento->_candyCanAppear, "no");
  EXPECT_EQ(EventoHalloween::_instance.Get(), again.evento);  // the destroyed event no longer counts
  EXPECT_EQ(again.spawnPos->childCount(), 0);
  EXPECT_EQ(again.candyPos->childCount(), 0);
  EXPECT_EQ(log.Count("spawn de ghost)"), 0);
}

TEST_F(HalloweenTest, OtherLevelsKeepTheirOwnKey) {
  Level l = MakeLevel(3);
  // Stores "no" for level 3 alone, so level 4 still has no stored value and spawns as on a first
  // visit.
  l.evento->SaveCandy();
  LeaveLevel(l);
  Level other = MakeLevel(4);
  EXPECT_EQ(Count(other.spawnPos, "Ghost"), 1);
}

// The switch-off does not depend on a pick: the counter is 0, so the total stays 9 + 0 = 9.
TEST_F(HalloweenTest, SavingWithNoCandyStillSwitchesOffAndAddsZero) {
  kTotalCandy.Set(9);
  Level l = MakeLevel(3);
  l.evento->SaveCandy();
  EXPECT_EQ(kCandyEstado.Get(3), "no");
  EXPECT_EQ(kTotalCandy.Get(), 9);
}

TEST_F(HalloweenTest, SavingTwiceAddsTwiceAndTheSecondDestroyFindsNothing) {
  Level l = MakeLevel(3);
  // Saving leaves the counter at 3, so three saves bring the total to 3, 6 and 9.
  Pick(l, 3);
  l.evento->SaveCandy();
  EXPECT_EQ(log.Count("EventoHalloween: no ghost left to destroy"), 0);
  l.evento->SaveCandy();  // same frame: the anchor is only marked for destruction
  EXPECT_EQ(kTotalCandy.Get(), 6);
  EXPECT_EQ(log.Count("EventoHalloween: no ghost left to destroy"), 1);
  engine.Tick();
  l.evento->SaveCandy();  // after the frame: the anchor is gone
  EXPECT_EQ(kTotalCandy.Get(), 9);
  EXPECT_EQ(log.Count("EventoHalloween: no ghost left to destroy"), 2);
}

// Wraps the text so that each case has a named field to read through GetParam.
struct StoredValue {
  const char* value;
};
// Inherits the fixture for MakeLevel and the parameter interface for GetParam.
class HalloweenSwitchedOff : public HalloweenTest, public ::testing::WithParamInterface<StoredValue> {};

TEST_P(HalloweenSwitchedOff, AnyValueButYesSpawnsNothing) {
  // Must come before MakeLevel, whose first frame reads the stored state.
  kCandyEstado.Set(3, GetParam().value);
  Level l = MakeLevel(3);
  EXPECT_EQ(l.evento->_candyCanAppear, GetParam().value);
  EXPECT_EQ(l.spawnPos->childCount(), 0);
  EXPECT_EQ(l.candyPos->childCount(), 0);
}

// The match with "yes" is exact: "Yes" fails on its capital and "yes " on its trailing blank.
INSTANTIATE_TEST_SUITE_P(Values, HalloweenSwitchedOff,
                         ::testing::Values(StoredValue{"no"}, StoredValue{"si"}, StoredValue{"Yes"},
                                           StoredValue{""}, StoredValue{"yes "}));

TEST_F(HalloweenTest, TheFirstStartedEventKeepsTheRegistration) {
  Level first = MakeLevel(3);
  // The first level is still alive here, so the second event finds the registration taken and
  // leaves it. After LeaveLevel a new event does take it, as the test of later visits shows.
  Level second = MakeLevel(5);
  EXPECT_EQ(EventoHalloween::_instance.Get(), first.evento);
  Pick(second, 1);     // the second level's candy counts on the registered event
  EXPECT_EQ(first.evento->_candyCounter, 1);
  EXPECT_EQ(second.evento->_candyCounter, 0);
}

TEST_F(HalloweenTest, CandyPickWithoutAnEventLogsAndGoesOn) {
  DulcePick* pick = nullptr;
  engine.Build([&] { pick = engine.CreateObject("Candy")->AddComponent<DulcePick>(); });
  // Called with no tick before it; the pick looks for the registered event, finds none and must
  // return after logging.
  pick->DulceObtenido();
  EXPECT_TRUE(log.Has("DulcePick: no Halloween event registered"));
}

TEST_F(HalloweenTest, MissingAnchorsAndTemplatesLogInsteadOfSpawning) {
  // The ghost has neither template nor anchor, and the witch has no template, while the candy has
  // both. This shows that one failed spawn does not stop the next.
  Level l;
  engine.Build([&] {
    l.root = engine.CreateObject("Level");
    l.candyPos = engine.CreateObject("CandyPos", l.root);
    l.evento = l.root->AddComponent<EventoHalloween>();
    l.evento->_candyLevel = 3;
    l.evento->_candyPos = l.candyPos;
    l.evento->_candy = tz::MakePrefab("Candy", nullptr);
  });
  engine.Tick();
  EXPECT_TRUE(log.Has("EventoHalloween: cannot spawn the ghost: its template is missing"));
  EXPECT_EQ(log.Count("spawn de ghost)"), 0);
  EXPECT_EQ(Count(l.candyPos, "Candy"), 1);  // the candy still spawns
  l.evento->SpawnBruja();
  // The creation line is logged even though no witch can be made, so it is no proof of a spawn.
  EXPECT_TRUE(log.Has("bruja creada)"));
  EXPECT_TRUE(log.Has("EventoHalloween: cannot spawn the witch: its template is missing"));
  // There is no ghost anchor to destroy, yet the state must still be stored.
  l.evento->SaveCandy();
  EXPECT_EQ(kCandyEstado.Get(3), "no");
}

TEST_F(HalloweenTest, WitchSpawnsUnderHerAnchorAndFindsTheEvent) {
  Level l = MakeLevel(3);
  // Drops the lines from the level's start, so the count below covers SpawnBruja alone.
  log.Clear();
  l.evento->SpawnBruja();
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0], "bruja creada)");
  ASSERT_EQ(Count(l.padre, "Bruja"), 1);
  tz::GameObject* bruja = l.padre->children().front();
  EXPECT_FLOAT_EQ(bruja->position().x, 7);
  EXPECT_FLOAT_EQ(bruja->position().y, 5);
  // The witch looks for the event among her parents when she first runs: Padre, then Level, which
  // holds it.
  engine.Tick();
  EXPECT_EQ(bruja->GetComponent<BrujaMove>()->_eventoHall.Get(), l.evento);
}

TEST_F(HalloweenTest, WitchRoutineShootsWaitsMovesWaitsUntilDestroyed) {
  Level l = MakeLevel(3);
  log.Clear();
  // Starts the routine by its name. It shoots, waits 0.5 s, moves, waits 2 s and begins again, so
  // one round takes 2.5 s.
  l.evento->CallMethod("Bruja");
  EXPECT_EQ(log.Count("disparo)"), 1);  // runs at once up to its first wait
  EXPECT_EQ(log.Count("cambio posicion)"), 0);
  // 28 ticks are 0.47 s and the next 4 make 0.53 s, so the move falls between the two checks.
  // Leaving a frame or two on each side keeps the test from depending on the exact frame.
  for (int i = 0; i < 28; ++i) engine.Tick();  // under 0.5 s
  EXPECT_EQ(log.Count("cambio posicion)"), 0);
  for (int i = 0; i < 4; ++i) engine.Tick();  // past 0.5 s
  EXPECT_EQ(log.Count("cambio posicion)"), 1);
  EXPECT_EQ(log.Count("disparo)"), 1);
  // The move comes near tick 30, so the second shot is due near tick 150. The checks stand at tick
  // 148 and tick 156.
  for (int i = 0; i < 116; ++i) engine.Tick();  // under 2 s more
  EXPECT_EQ(log.Count("disparo)"), 1);
  for (int i = 0; i < 8; ++i) engine.Tick();  // past it
  EXPECT_EQ(log.Count("disparo)"), 2);
  std::vector<std::string> order;
  for (const std::string& s : log.Lines()) order.push_back(s);
  // Comparing the whole log also proves that the routine wrote nothing else in between.
  EXPECT_EQ(order, (std::vector<std::string>{"disparo)", "cambio posicion)", "disparo)"}));

  engine.Destroy(l.root);
  engine.Tick();
  log.Clear();
  // Ten seconds would hold four full rounds, so a routine that outlived its object would show up
  // here.
  for (int i = 0; i < 600; ++i) engine.Tick();
  EXPECT_EQ(log.Count("disparo)"), 0);
  EXPECT_EQ(log.Count("cambio posicion)"), 0);
}

TEST_F(HalloweenTest, CompanionsDoNothingHarmful) {
  BrujaMove* move = nullptr;
  engine.Build([&] {
    tz::GameObject* o = engine.CreateObject("Bruja");
    move = o->AddComponent<BrujaMove>();
    o->AddComponent<CandySpawn>();
    // The list has a null entry before a live one. ObtenerPosiciones at the end only has to return
    // with such a list in place.
    move->_posiciones = {nullptr, engine.CreateObject("P1")};
  });
  engine.Tick();
  EXPECT_EQ(move->_eventoHall.Get(), nullptr);
  EXPECT_TRUE(log.Has("BrujaMove: no EventoHalloween among the witch's parents"));
  move->ObtenerPosiciones();
}

}  // namespace

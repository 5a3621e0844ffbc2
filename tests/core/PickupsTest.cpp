// Coins and experience givers.
#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "combat/MobExp.h"
#include "combat/MobExperiencia.h"
#include "combat/Moneda.h"
#include "platform/fx/FeedbackPlayer.h"

namespace {

// Most tests call OnTriggerEnter2D themselves with a collider from Toucher, which keeps physics
// out of the result. Only the trigger test lets the engine find the contact.
class PickupsTest : public LevelFixture {
 protected:
  tz::Collider2D* Toucher(const char* tag) {
    tz::Collider2D* c = nullptr;
    engine.Build([&] {
      tz::GameObject* o = engine.CreateObject(tag);
      o->SetTag(tag);
      c = o->AddComponent<tz::Collider2D>();
    });
    return c;
  }
  // The coin gets no collider, so the engine cannot pick it up on its own during a Tick.
  Moneda* Coin(int points, bool disable) {
    Moneda* m = nullptr;
    engine.Build([&] {
      m = engine.CreateObject("Moneda")->AddComponent<Moneda>();
      m->PointsToAdd = points;
      m->DisableObjectOnPick = disable;
    });
    return m;
  }
};

TEST_F(PickupsTest, CoinCountsOnlyForThePlayer) {
  BuildLevel();
  Moneda* coin = Coin(10, true);
  EXPECT_EQ(coin->PointsToAdd, 10);
  // Three wrong tags and a null collider must change neither the count nor the coin, because the
  // same coin is picked by the player further down.
  for (const char* tag : {"Enemy", "Untagged", "Colisionador"}) coin->OnTriggerEnter2D(Toucher(tag));
  coin->OnTriggerEnter2D(nullptr);
  EXPECT_EQ(manager->_coins, 0);
  EXPECT_TRUE(coin->gameObject()->activeSelf());

  tz::FeedbackPlayer* feed = nullptr;
  engine.Build([&] { feed = engine.CreateObject("Feed")->AddComponent<tz::FeedbackPlayer>(); });
  // Linked only after the refused contacts, so the single play belongs to the player's pick.
  coin->PickFeedbacks = feed;
  coin->OnTriggerEnter2D(Toucher("Player"));
  EXPECT_EQ(manager->_coins, 10);
  EXPECT_EQ(feed->playCount, 1);
  EXPECT_FALSE(coin->gameObject()->activeSelf());
  // The count changes at once, but the label is read only after a frame has run.
  engine.Tick();
  EXPECT_EQ(coinText->text, "10");
}

// Switching the coin off is what normally limits it to one pick. Left active it pays on each
// contact, even from the same collider: 3 x 5 = 15.
TEST_F(PickupsTest, CoinLeftActiveCountsOnEveryContact) {
  BuildLevel();
  Moneda* coin = Coin(5, false);
  tz::Collider2D* p = Toucher("Player");
  for (int i = 0; i < 3; ++i) coin->OnTriggerEnter2D(p);
  EXPECT_EQ(manager->_coins, 15);
  EXPECT_TRUE(coin->gameObject()->activeSelf());
}

// BuildLevel is not called, so there is no manager to take the points. The coin must log that and
// still disappear.
TEST_F(PickupsTest, CoinWithoutManagerIsStillPicked) {
  Moneda* coin = Coin(10, true);
  coin->OnTriggerEnter2D(Toucher("Player"));
  EXPECT_FALSE(coin->gameObject()->activeSelf());
  EXPECT_TRUE(log.Contains("Moneda: no TheManager"));
}

TEST_F(PickupsTest, CoinOnATriggerContact) {
  BuildLevel();
  Moneda* coin = Coin(10, true);
  engine.Build([&] {
    auto* c = coin->gameObject()->AddComponent<tz::Collider2D>();
    c->isTrigger = true;
    c->size = {1, 1};
  });
  // Placed on the player so that the engine's own overlap check reports the contact during the
  // next frame.
  coin->gameObject()->SetPosition(player->position());
  engine.Tick();
  EXPECT_EQ(manager->_coins, 10);
}

TEST_F(PickupsTest, ExperienceGiversCountAKillAndGiveExperience) {
  BuildLevel();
  MobExp* mob = nullptr;
  MobExperiencia* mob2 = nullptr;
  engine.Build([&] {
    mob = engine.CreateObject("Mob")->AddComponent<MobExp>();
    mob2 = engine.CreateObject("Mob2")->AddComponent<MobExperiencia>();
  });
  mob->_cantidadExp = 10;
  mob2->_cantidadExp = 15;
  mob->DarExp();
  EXPECT_EQ(manager->_mobsObtenidos, 1);
  EXPECT_FLOAT_EQ(personaje->_expActual, 10);
  // Calling by name must do the same as the direct call, so the kill count goes from 1 to 2 and
  // another 10 experience is given. With the 15 from the second mob the total becomes 35.
  EXPECT_TRUE(mob->CallMethod("DarExp"));  // bound for the scene's death event
  EXPECT_EQ(manager->_mobsObtenidos, 2);
  mob2->DarExp();
  EXPECT_EQ(manager->_mobsObtenidos, 3);
  EXPECT_FLOAT_EQ(personaje->_expActual, 35);
}

TEST_F(PickupsTest, DropAndExpSpawnsEveryTemplateInOrderAtTheMonster) {
  BuildLevel();
  std::vector<std::string> spawned;
  auto drop = [&](const char* name) {
    // The inner callback runs when a copy is spawned, long after `drop` has returned. It therefore
    // holds `name` by value, while `spawned` is a local of the test and can be held by reference.
    return tz::MakePrefab(name, [&spawned, name](tz::GameObject&) { spawned.push_back(name); });
  };
  MobExperiencia* mob = nullptr;
  engine.Build([&] { mob = engine.CreateObject("Mob")->AddComponent<MobExperiencia>(); });
  mob->gameObject()->SetPosition({4, 5, 0});
  mob->_cantidadExp = 10;
  // The empty middle entry must be logged under its index, 1, without stopping the entry after it.
  mob->_drops = {drop("Moneda"), nullptr, drop("Pocion")};
  mob->DropAndExp();
  EXPECT_EQ(manager->_mobsObtenidos, 1);
  EXPECT_EQ(spawned, (std::vector<std::string>{"Moneda", "Pocion"}));
  EXPECT_TRUE(log.Contains("drop 1 has no template"));
  tz::GameObject* copy = engine.FindPath("Pocion");
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->position(), (tz::Vec3{4, 5, 0}));
}

// With no level built there is neither character nor manager, and DarExp must return after
// logging.
TEST_F(PickupsTest, GiversWithoutCharacterLogAndGoOn) {
  MobExp* mob = nullptr;
  engine.Build([&] { mob = engine.CreateObject("Mob")->AddComponent<MobExp>(); });
  mob->DarExp();
  EXPECT_TRUE(log.Contains("MobExp: no Personaje"));
}

}  // namespace

// Fights as a player meets them, on small maps built by the real level
// builder: the fire spit's reach and hits, the fire bolt's flight, the stone
// enemy's spikes.
#include "MapFixture.h"

#include <cmath>
#include <fstream>
#include <functional>

#include "platform/framework/CameraController.h"
#include "platform/framework/Health.h"
#include "platform/fx/FeedbackPlayer.h"
#include "platform/services/Ads.h"

namespace {

using tz::GameObject;

// Flat ground 60 tiles wide (rows 9 and 10 solid), the player at `playerX`.
MiniMap Flat(int playerX = 2) {
  MiniMap m;
  for (int i = 0; i < 9; ++i) m.rows.push_back(std::string(60, '.'));
  m.rows.push_back(std::string(60, '#'));
  m.rows.push_back(std::string(60, '#'));
  m.Put("player", playerX, 9).Put("checkpoint", playerX, 9, {{"Facing", "right"}}).Name("start");
  return m;
}

// The health Level 1's map gives its first walker (the default when it gives none).
int LevelOneWalkerHealth() {
  std::ifstream in(std::string(TAZU_ASSET_DIR) + "/levels/level1.tmj");
  nlohmann::json map = nlohmann::json::parse(in);
  for (const auto& layer : map["layers"])
    if (layer["type"] == "objectgroup")
      for (const auto& o : layer["objects"])
        if (o["type"] == "walker") {
          if (o.contains("properties"))
            for (const auto& p : o["properties"])
              if (p["name"] == "Health") return p["value"].get<int>();
          return -1;
        }
  return -1;
}

class FightTest : public MapFixture {
 protected:
  GameObject* Player() { return engine.Find("Player"); }
  tz::Health* PlayerHealth() { return Player()->GetComponent<tz::Health>(); }
  // The first active object named `name`, searched through the whole scene.
  GameObject* Active(const std::string& name) {
    GameObject* found = nullptr;
    std::function<void(GameObject*)> walk = [&](GameObject* o) {
      if (found || o->IsDestroyed()) return;
      if (o->name() == name && o->activeInHierarchy()) found = o;
      for (GameObject* c : o->children()) walk(c);
    };
    for (GameObject* r : engine.roots()) walk(r);
    return found;
  }
  int CountActive(const std::string& name) {
    int n = 0;
    std::function<void(GameObject*)> walk = [&](GameObject* o) {
      if (o->IsDestroyed()) return;
      if (o->name() == name && o->activeInHierarchy()) ++n;
      for (GameObject* c : o->children()) walk(c);
    };
    for (GameObject* r : engine.roots()) walk(r);
    return n;
  }
  void Press(const char* button) {
    engine.input().SetButton(button, true);
    engine.Tick();
    engine.input().SetButton(button, false);
  }
};

// --- the fire spit ---

// A walker of Level 1 comes at a character of level 1 who spits fire once it
// is about seven tiles away and again whenever the flames stop: it dies in 2
// to 4 hits, the first landing six or more tiles away, and never touches the
// character. Every hit shows (a white flash) and sounds (the hit feedback).
TEST_F(FightTest, FireSpitKillsALevelOneWalkerFromAfar) {
  const int levelOne = LevelOneWalkerHealth();
  for (int health : {0, levelOne}) {  // 0: the walker's own default
    SCOPED_TRACE("walker health " + std::to_string(health));
    MiniMap m = Flat();
    m.rows[7][24] = m.rows[8][24] = '#';  // the walker turns at this wall and comes back
    nlohmann::json props = nlohmann::json::object();
    if (health > 0) props["Health"] = health;
    m.Put("walker", 22, 9, props);
    Load(m);
    GameObject* w = engine.Find("Walker");
    ASSERT_NE(w, nullptr);
    auto* h = w->GetComponent<tz::Health>();
    auto* sprite = w->GetComponent<tz::SpriteRenderer>();
    ASSERT_TRUE(h->DamageFeedbacks);
    const int playerHealth = PlayerHealth()->CurrentHealth;
    int hits = 0, flashes = 0, last = h->CurrentHealth;
    float firstHitDx = -1;
    float lastPress = -10;
    bool hitLastTick = false;
    for (int t = 0; t < 60 * 30 && !h->isDead(); ++t) {
      const float dx = w->position().x - Player()->position().x;
      const float now = static_cast<float>(t) / 60;
      const bool press = dx < 7.5f && now - lastPress > 2.3f;
      if (press) lastPress = now;
      engine.input().SetButton("Fire", press);
      engine.Tick();
      if (hitLastTick && sprite->flashWhite) ++flashes;  // drawn white the frame after the hit
      hitLastTick = h->CurrentHealth != last;
      if (hitLastTick) {
        if (hits++ == 0) firstHitDx = dx;
        last = h->CurrentHealth;
      }
    }
    engine.Tick();
    if (hitLastTick && sprite->flashWhite) ++flashes;
    EXPECT_TRUE(h->isDead());
    EXPECT_GE(hits, 2);
    EXPECT_LE(hits, 4);
    EXPECT_GE(firstHitDx, 6.0f);
    EXPECT_EQ(flashes, hits);
    EXPECT_EQ(h->DamageFeedbacks->playCount, hits);
    EXPECT_EQ(PlayerHealth()->CurrentHealth, playerHealth);
  }
}

// A kill shows and sounds: the monster's death burst plays out where it died
// (the body, unseen, stays until it has) and a level-up raises a ring of
// sparks over the character.
TEST_F(FightTest, KillsAndLevelUpsShow) {
  MiniMap m = Flat();
  m.Put("walker", 8, 9, {{"Health", 4}, {"Exp", 500}, {"WalkSpeed", 0.1f}});
  Load(m);
  GameObject* w = engine.Find("Walker");
  auto* h = w->GetComponent<tz::Health>();
  ASSERT_TRUE(h->DeathFeedbacks);
  Press("Fire");
  for (int t = 0; t < 60 && !h->isDead(); ++t) engine.Tick();
  ASSERT_TRUE(h->isDead());
  EXPECT_EQ(h->DeathFeedbacks->playCount, 1);
  EXPECT_NE(Active("LevelUpRing"), nullptr);
  RunFor(0.4f);
  ASSERT_EQ(engine.Find("Walker"), w);
  EXPECT_TRUE(h->DeathFeedbacks->IsPlaying());
  EXPECT_FALSE(w->GetComponent<tz::SpriteRenderer>()->enabled());
  RunFor(0.8f);
  EXPECT_EQ(engine.Find("Walker"), nullptr);
  EXPECT_EQ(Active("LevelUpRing"), nullptr);
}

// --- the fire bolt ---

struct Flight {
  GameObject* bolt = nullptr;
  std::vector<tz::Vec3> path;  // one position per tick while active
};

class FireBoltTest : public FightTest {
 protected:
  // Fires one bolt and follows it for up to `seconds`.
  Flight Fire(float seconds = 4) {
    Press("ThirdShoot");
    Flight f;
    f.bolt = Active("FireBolt");
    if (!f.bolt) return f;
    for (int t = 0; t < static_cast<int>(seconds * 60) && f.bolt->activeInHierarchy(); ++t) {
      f.path.push_back(f.bolt->position());
      engine.Tick();
    }
    return f;
  }
};

// On flat open ground the bolt leaves slanting down at the weapon's slope
// (0.2), runs on along the ground, and goes once it is out of the view, in
// either direction.
TEST_F(FireBoltTest, FliesUntilItLeavesTheView) {
  for (bool right : {true, false}) {
    SCOPED_TRACE(right ? "facing right" : "facing left");
    store.SetInt("firebolt", 1);
    Load(Flat(30));
    if (!right) Hold("Left", 0.05f);
    RunFor(0.5f);
    Flight f = Fire();
    ASSERT_NE(f.bolt, nullptr);
    ASSERT_GT(f.path.size(), 8u);
    const float dir = right ? 1.0f : -1.0f;
    // The first ticks: forward and down at the slope.
    const tz::Vec3 a = f.path[0], b = f.path[2];
    EXPECT_GT((b.x - a.x) * dir, 0.2f);
    EXPECT_NEAR((b.y - a.y) / std::abs(b.x - a.x), -0.2f, 0.01f);
    // Well past the eighth tick it still flies, level over the ground.
    EXPECT_GT(f.path.size(), 30u);
    const tz::Vec3 end = f.path.back();
    EXPECT_NEAR(end.y, f.path[f.path.size() - 2].y, 1e-4f);
    EXPECT_GT(end.y, 2.0f);  // above the ground's top (y 2)
    // It went at the edge of the view, not before.
    auto* cam = engine.FindObjectOfType<tz::CameraController>();
    ASSERT_NE(cam, nullptr);
    const tz::Rect view = cam->ViewRect();
    EXPECT_FALSE(f.bolt->activeInHierarchy());
    EXPECT_NEAR(right ? view.MaxX() : view.MinX(), end.x, 0.5f);
  }
}

// A wall in its way stops it; a walker in its way is hurt (by the bolt's own
// damage, as the fire-bolt rule gives nothing at character level 1) and the
// bolt goes.
TEST_F(FireBoltTest, StopsAtAWallAndHurtsAWalker) {
  store.SetInt("firebolt", 1);
  MiniMap wall = Flat();
  wall.rows[7][9] = wall.rows[8][9] = '#';
  Load(wall);
  Flight f = Fire();
  ASSERT_NE(f.bolt, nullptr);
  EXPECT_FALSE(f.bolt->activeInHierarchy());
  EXPECT_LT(f.path.back().x, 9.0f);
  EXPECT_GT(f.path.back().x, 8.0f);

  MiniMap target = Flat();
  target.Put("walker", 12, 9, {{"Health", 30}, {"WalkSpeed", 0.1f}});
  Load(target);
  auto* h = engine.Find("Walker")->GetComponent<tz::Health>();
  f = Fire();
  ASSERT_NE(f.bolt, nullptr);
  EXPECT_FALSE(f.bolt->activeInHierarchy());
  EXPECT_EQ(h->CurrentHealth, 30 - 4);
  EXPECT_LT(std::abs(f.path.back().x - 12.5f), 1.5f);
}

// --- the stone enemy's spikes ---

// A spike falling on the character's head hurts it by its damage setting (the
// stone enemy's own damage, or a placed spike's) and breaks there; it never
// rests on the head.
TEST_F(FightTest, StoneSpikesHurtTheCharacterTheyLandOn) {
  struct Case {
    const char* what;
    std::function<void(MiniMap&)> place;
    int damage;
  } cases[] = {
      {"stone enemy", [](MiniMap& m) { m.Put("stone_enemy", 6, 9, {{"Damage", 7}, {"Interval", 2.0f}}); }, 7},
      {"placed spike", [](MiniMap& m) { m.Put("spike", 2, 3, {{"Damage", 3}}); }, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MiniMap m = Flat();
    c.place(m);
    Load(m);
    tz::Health* h = PlayerHealth();
    const int before = h->CurrentHealth;
    GameObject* spike = nullptr;
    for (int t = 0; t < 60 * 4 && !spike; ++t) {
      engine.Tick();
      spike = Active("Spike");
    }
    ASSERT_NE(spike, nullptr);
    for (int t = 0; t < 60 * 2 && spike->activeInHierarchy(); ++t) engine.Tick();
    EXPECT_FALSE(spike->activeInHierarchy());
    EXPECT_EQ(h->CurrentHealth, before - c.damage);
    EXPECT_GT(spike->position().y, Player()->position().y);  // it broke on the head
  }
}

}  // namespace

namespace {

// A "skill" chest of the fire bolt teaches the skill once the player says
// "Yes" to its question and its ad has played (the one ad counted for the ads
// missions): the fire bolt fires in the next level (the weapon is given when a
// level starts).
TEST_F(FireBoltTest, ItsSkillChestTeachesIt) {
  ASSERT_TRUE(engine.LoadSceneNow("StartScreenTazu"));  // the ad manager lives from the first scene on
  ASSERT_TRUE(tz::Ads::SetMode("complete"));
  RunFor(0.5f);
  MiniMap m = Flat();
  m.Put("chest", 5, 9, {{"Type", "skill"}, {"Skill", "firebolt"}});
  Load(m);
  Press("ThirdShoot");
  EXPECT_EQ(Active("FireBolt"), nullptr);  // not learnt yet
  Hold("Right", 0.6f);
  RunFor(1);
  EXPECT_EQ(store.GetInt("totalAds", 0), 0);  // walking into it only asks
  tz::GameObject* yes = engine.FindPath("Screen:chest_question/ChestQuestion/Yes");
  ASSERT_NE(yes, nullptr);
  ASSERT_TRUE(yes->GetComponent<tz::Button>()->Click());
  RunFor(3);
  EXPECT_EQ(store.GetInt("firebolt", 0), 1);
  EXPECT_EQ(store.GetInt("totalAds", 0), 1);
  EXPECT_TRUE(log.Has("eliminado"));
  Load(Flat());
  Flight f = Fire();
  ASSERT_NE(f.bolt, nullptr);
  EXPECT_GT(f.path.size(), 30u);
}

}  // namespace

namespace {

// The skill tree's upper fire-bolt levels bring the weapon back sooner: 1.2 s
// after a shot, level 5 fires again while level 3 still cools down.
TEST_F(FireBoltTest, HigherLevelsCoolDownSooner) {
  struct Case {
    int level;
    bool firesAgain;
  } cases[] = {{3, false}, {5, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE("fire-bolt level " + std::to_string(c.level));
    store.SetInt("firebolt", c.level);
    Load(Flat());
    Press("ThirdShoot");
    ASSERT_NE(Active("FireBolt"), nullptr);
    RunFor(1.2f);  // the three volleys are out
    const int before = CountActive("FireBolt");
    Press("ThirdShoot");
    EXPECT_EQ(CountActive("FireBolt") > before, c.firesAgain);
  }
}

}  // namespace

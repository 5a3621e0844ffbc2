#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <vector>
#include <filesystem>
#include <fstream>
#include <set>

#include "economy/EquipmentCatalog.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ui.h"
#include "platform/framework/Health.h"
#include "platform/render/SpriteBank.h"
#include "scenes/LevelBuilder.h"
#include "scenes/Scenes.h"
#include "scenes/tiled/TiledMap.h"

namespace {

std::string Asset(const std::string& p) { return std::string(TAZU_ASSET_DIR) + "/" + p; }

class LevelTest : public ::testing::Test {
 protected:
  void SetUp() override { tazu::RegisterScenes(engine); }
  tz::Engine engine;
};

TEST_F(LevelTest, FirstLevelBuildsWithItsParts) {
  ASSERT_TRUE(engine.LoadSceneNow("Level 1"));
  for (const char* name : {"Player", "Main Camera", "Managers", "HUD", "Controls", "Finish", "MovingPlatform",
                           "Walker", "LoveZone", "HeartTarget"})
    EXPECT_NE(engine.Find(name), nullptr) << name;
  tz::GameObject* player = engine.Find("Player");
  EXPECT_EQ(player->tag(), "Player");
  EXPECT_EQ(player->layer(), tazu::kLayerPlayer);
  engine.Tick();
  EXPECT_EQ(engine.FindPath("HUD/Level")->GetComponent<tz::Text>()->text, "Lv 1");
}

// Hazard tiles side by side are one collider each run, covering exactly the
// run, and they still hurt the player where two tiles meet.
TEST_F(LevelTest, HazardRunsAreOneColliderAndStillHurt) {
  tz::TiledResult r = tz::LoadTiledMap(Asset("levels/level1.tmj"));
  ASSERT_TRUE(r.Ok());
  const tz::TiledMap& map = *r.map;
  const tz::TileLayer* ground = map.FindLayer("ground");
  ASSERT_NE(ground, nullptr);
  std::set<std::pair<int, int>> hazards;  // world cells
  for (int y = 0; y < map.height; ++y)
    for (int x = 0; x < map.width; ++x)
      if (uint32_t gid = ground->Gid(x, y)) {
        const tz::Properties& props = map.ResolveGid(gid).Props();
        auto it = props.find("collision");
        if (it != props.end() && it->second.text == "hazard") hazards.insert({x, map.height - 1 - y});
      }
  ASSERT_FALSE(hazards.empty());

  ASSERT_TRUE(engine.LoadSceneNow("Level 1"));
  std::set<std::pair<int, int>> covered;
  std::vector<tz::GameObject*> spikes;
  for (tz::GameObject* o : engine.roots()) {
    if (o->name() != "Spikes") continue;
    spikes.push_back(o);
    const tz::Rect b = o->GetComponent<tz::Collider2D>()->Bounds();
    const int first = static_cast<int>(std::lround(b.MinX() - 0.05f)), last = static_cast<int>(std::lround(b.MaxX() + 0.05f));
    const int row = static_cast<int>(std::lround(b.MinY()));
    EXPECT_NEAR(b.w, static_cast<float>(last - first) - 0.1f, 1e-4f);
    EXPECT_NEAR(b.h, 0.6f, 1e-4f);
    for (int x = first; x < last; ++x) EXPECT_TRUE(covered.insert({x, row}).second) << x;
    // A run ends where the hazards end.
    EXPECT_FALSE(hazards.count({first - 1, row}));
    EXPECT_FALSE(hazards.count({last, row}));
  }
  EXPECT_EQ(covered, hazards);
  EXPECT_LT(spikes.size(), hazards.size());  // Level 1 has runs longer than one tile

  // Standing on the seam between the first two tiles of a run.
  tz::GameObject* run = nullptr;
  for (tz::GameObject* s : spikes)
    if (s->GetComponent<tz::Collider2D>()->size.x > 1.5f) run = s;
  ASSERT_NE(run, nullptr);
  const tz::Rect b = run->GetComponent<tz::Collider2D>()->Bounds();
  tz::GameObject* player = engine.Find("Player");
  auto* health = player->GetComponent<tz::Health>();
  const int before = health->CurrentHealth;
  bool hurt = false;
  for (int i = 0; i < 30 && !hurt; ++i) {
    player->SetPosition({b.MinX() + 0.95f, b.MinY() + 0.7f, 0});
    engine.Tick();
    hurt = health->CurrentHealth < before || health->isDead();
  }
  EXPECT_TRUE(hurt);
}

// Every equipment name that can be saved resolves, through the character's
// sprite library, to a sprite the art defines (and "plomo" for the second dresser).
TEST_F(LevelTest, EveryEquipmentNameHasASprite) {
  tz::SpriteBank bank;
  bank.LoadDir(Asset("sprites"));
  ASSERT_TRUE(engine.LoadSceneNow("Level 1"));
  auto* lib = engine.Find("Player")->GetComponent<tz::SpriteLibrary>();
  ASSERT_NE(lib, nullptr);
  auto check = [&](const std::string& cat, std::string_view label) {
    std::string sprite = lib->Resolve(cat, std::string(label));
    EXPECT_NE(bank.Find(sprite), nullptr) << cat << " / " << label << " -> " << sprite;
  };
  for (auto a : equipment::kArmaduras)
    for (const char* cat : {"armadura", "L_shoulder", "R_shoulder", "brazo_izq", "brazo_der"}) check(cat, a);
  for (const char* cat : {"armadura", "brazo_izq", "brazo_der"}) check(cat, "plomo");
  for (auto w : equipment::kArmas) check("Armas", w);
  for (auto h : equipment::kCascos)
    if (h != equipment::kSinCasco) {
      check("headgear", h);
      check("helmet", h);
    }
  EXPECT_NE(bank.Find("hair"), nullptr);
}

// A broken map names the file, the object and the field at fault, and the
// engine stays usable afterwards.
TEST_F(LevelTest, BadMapsReportFileObjectAndField) {
  std::ifstream in(Asset("levels/level1.tmj"));
  std::string good((std::istreambuf_iterator<char>(in)), {});
  struct Case {
    const char* name;
    std::string from, to;
    const char* expect;
  } cases[] = {
      {"unknown_prefab", "\"type\": \"walker\"", "\"type\": \"dragon\"", "field \"type\": unknown prefab \"dragon\""},
      {"bad_path", "\"value\": \"0,0;5,0\"", "\"value\": \"east\"", "field \"Path\""},
      {"bad_facing", "\"value\": \"right\"", "\"value\": \"up\"", "field \"Facing\""},
  };
  auto dir = std::filesystem::temp_directory_path() / "tazu_bad_maps";
  std::filesystem::create_directories(dir);
  for (const Case& c : cases) {
    std::string text = good;
    size_t at = text.find(c.from);
    ASSERT_NE(at, std::string::npos) << c.name;
    text.replace(at, c.from.size(), c.to);
    std::string path = (dir / (std::string(c.name) + ".tmj")).string();
    std::ofstream(path) << text;
    try {
      engine.Build([&] { tazu::BuildLevel(engine, path); });
      ADD_FAILURE() << c.name << " built";
    } catch (const tz::MapError& e) {
      std::string what = e.what();
      EXPECT_NE(what.find(path), std::string::npos) << what;
      EXPECT_NE(what.find(c.expect), std::string::npos) << what;
      EXPECT_NE(what.find("object"), std::string::npos) << what;
    }
  }
  std::filesystem::remove_all(dir);
  EXPECT_TRUE(engine.LoadSceneNow("StartScreenTazu"));
  engine.Tick();
  EXPECT_EQ(engine.ActiveSceneName(), "StartScreenTazu");
}

// The same inputs and seed give the same run: a short recorded play twice.
// Level 1 teaches: each of its jumps can be taken off over half a second or
// more. A trial loads the level, puts the character at `startX`, waits
// `waitFrames`, then runs right and jumps (`runFrames` of Right, the jump held
// 0.35 s from the first of them); it succeeds when the character is alive,
// not fallen, and past `passX` two seconds later.
class FirstLevelJumps : public LevelTest {
 protected:
  bool Trial(float startX, int waitFrames, int jumpAfter, int runFrames, float passX) {
    if (!engine.LoadSceneNow("Level 1")) return false;
    tz::GameObject* player = engine.Find("Player");
    const float groundY = player->position().y;
    player->SetPosition({startX, groundY, 0});
    tz::Input& in = engine.input();
    for (int f = 0; f < waitFrames + 180; ++f) {
      const int t = f - waitFrames;
      in.SetButton("Right", t >= 0 && t < runFrames);
      in.SetButton("Jump", t >= jumpAfter && t < jumpAfter + 21);
      engine.Tick();
    }
    in.SetButton("Right", false);
    auto* h = engine.Find("Player")->GetComponent<tz::Health>();
    tz::Vec3 p = engine.Find("Player")->position();
    return h && !h->isDead() && p.y >= groundY - 0.6f && p.x > passX;
  }
  // The longest run of successful frames, in seconds.
  static float LongestWindow(const std::vector<bool>& ok, int step) {
    int best = 0, run = 0;
    for (bool b : ok) best = std::max(best, run = b ? run + 1 : 0);
    return best * step / 60.0f;
  }
};

TEST_F(FirstLevelJumps, EveryGapLeavesHalfASecondToTakeOff) {
  struct Gap {
    const char* name;
    float startX, passX;
  } gaps[] = {{"first gap", 15, 24.5f}, {"last gap", 84, 93.5f}};
  for (const Gap& g : gaps) {
    std::vector<bool> ok;
    for (int jumpAt = 0; jumpAt < 120; jumpAt += 2) ok.push_back(Trial(g.startX, 0, jumpAt, 200, g.passX));
    EXPECT_GE(LongestWindow(ok, 2), 0.5f) << g.name;
  }
}

// The moving platform: standing at the ledge, the player can jump on over a
// window of half a second or more of the platform's round trip.
TEST_F(FirstLevelJumps, MovingPlatformLeavesHalfASecondToTakeOff) {
  std::vector<bool> ok;
  for (int wait = 0; wait < 300; wait += 5) ok.push_back(Trial(53.2f, wait, 0, 20, 54.6f));
  ok.insert(ok.end(), ok.begin(), ok.end());  // the round trip repeats
  EXPECT_GE(LongestWindow(ok, 5), 0.5f);
}

TEST(LevelDeterminism, SameInputsSameRun) {
  auto run = [] {
    tz::EngineConfig cfg;
    cfg.seed = 42;
    tz::Engine e(cfg);
    tazu::RegisterScenes(e);
    e.LoadSceneNow("Level 1");
    std::string trace;
    for (int t = 0; t < 600; ++t) {
      e.input().SetButton("Right", t > 10 && t < 400);
      e.input().SetButton("Jump", t % 50 < 12);
      e.input().SetButton("Fire", t % 20 == 0);
      e.Tick();
      if (t % 30 == 0) {
        tz::Vec3 p = e.Find("Player") ? e.Find("Player")->position() : tz::Vec3{};
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.4f,%.4f;", p.x, p.y);
        trace += buf;
      }
    }
    return trace;
  };
  std::string a = run();
  EXPECT_EQ(a, run());
  EXPECT_NE(a.find(';'), std::string::npos);
}

}  // namespace

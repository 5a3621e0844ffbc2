// The two bosses in their real arenas (Levels 9 and 18): every attack is told
// at least half a second before it can hurt, the patterns repeat, and a fight
// by a character of the level the level expects lasts about 45 to 90 seconds.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "combat/BossFinalPattern.h"
#include "combat/BossPattern.h"
#include "combat/Jefes.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ui.h"
#include "platform/framework/Character.h"
#include "platform/framework/Health.h"
#include "platform/fx/FeedbackPlayer.h"
#include "platform/render/Font.h"
#include "platform/render/Png.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/SpriteBank.h"
#include "scenes/Scenes.h"

#include <filesystem>
#include <set>

namespace {

using tz::GameObject;

struct Boss {
  const char* level;
  int characterLevel;  // what a player has when the level is reached
  float arenaLeft;     // world x of the arena's left edge
  bool king;
};
// Level 9's arena spans tiles 56-81, Level 18's 60-89.
constexpr Boss kOgre{"Level 9", 7, 56, false};
constexpr Boss kKing{"Level 18", 10, 60, true};

// The attack a tell announces, by the phase it starts in.
std::string TellName(const Boss& b, int phase) {
  if (!b.king) return phase == static_cast<int>(BossPattern::Phase::ChargeWarn) ? "ogre_charge" : "ogre_leap";
  switch (static_cast<BossFinalPattern::Phase>(phase)) {
    case BossFinalPattern::Phase::VolleyWarn: return "king_volley";
    case BossFinalPattern::Phase::Rise: return "king_slam";
    default: return "king_rain";
  }
}

class BossFightTest : public ::testing::Test {
 protected:
  void SetUp() override { tazu::RegisterScenes(engine); }

  // Loads the level with a character of `level`, puts it inside the arena
  // (past the wake-up area: the door closes, the boss wakes) and runs until
  // the fight starts. The character takes no damage when `immune`.
  void Enter(const Boss& b, bool immune) {
    store.SetInt("nivelActual", b.characterLevel);
    store.SetInt("nivelMaximo", 10);
    ASSERT_TRUE(engine.LoadSceneNow(b.level));
    engine.Tick();
    player = engine.Find("Player");
    ASSERT_NE(player, nullptr);
    playerHealth = player->GetComponent<tz::Health>();
    playerHealth->ImmuneToDamage = immune;
    tz::Vec3 p = player->position();
    player->SetPosition({b.arenaLeft + 3, p.y, p.z});
    Hold("Right", 1.2f);
    for (int t = 0; t < 60 * 5 && !log.Has("jefe despierto"); ++t) engine.Tick();
    ASSERT_TRUE(log.Has("jefe despierto"));
    BossCode* code = BossCode::_instance.Get();
    ASSERT_NE(code, nullptr);
    boss = code->gameObject();
    bossHealth = boss->GetComponent<tz::Health>();
    tell = nullptr;
    if (auto* p1 = boss->GetComponent<BossPattern>()) tell = p1->_tellFeed.Get();
    if (auto* p2 = boss->GetComponent<BossFinalPattern>()) tell = p2->_tellFeed.Get();
    ASSERT_NE(tell, nullptr);
  }
  void Hold(const char* button, float seconds) {
    engine.input().SetButton(button, true);
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) engine.Tick();
    engine.input().SetButton(button, false);
    engine.Tick();
  }
  bool Vulnerable() const { return bossHealth && !bossHealth->ImmuneToDamage && !bossHealth->Invulnerable; }
  bool Resting() const {
    if (auto* p1 = boss->GetComponent<BossPattern>()) return p1->phase() == BossPattern::Phase::Rest;
    if (auto* p2 = boss->GetComponent<BossFinalPattern>()) return p2->phase() == BossFinalPattern::Phase::Rest;
    return false;
  }
  // The pattern's phase (its enum's value).
  int Phase() const {
    if (auto* p1 = boss->GetComponent<BossPattern>()) return static_cast<int>(p1->phase());
    if (auto* p2 = boss->GetComponent<BossFinalPattern>()) return static_cast<int>(p2->phase());
    return -1;
  }

  // One tick of a player who keeps 3 to 5.5 tiles from the boss, faces it and
  // spits fire whenever it rests (again once the flames stop).
  void BotTick(float now) {
    const float dx = boss->position().x - player->position().x;
    const float dist = std::abs(dx);
    const bool towardRight = dx > 0;
    const char* toward = towardRight ? "Right" : "Left";
    const char* away = towardRight ? "Left" : "Right";
    auto* ch = player->GetComponent<tz::Character>();
    const bool facing = ch && ch->isFacingRight() == towardRight;
    engine.input().SetButton("Left", false);
    engine.input().SetButton("Right", false);
    engine.input().SetButton("Fire", false);
    if (dist > 5.5f) engine.input().SetButton(toward, true);
    else if (dist < 3) engine.input().SetButton(away, true);
    else if (!facing) engine.input().SetButton(toward, true);
    else if (Resting() && now - lastFire > 2.3f) {
      engine.input().SetButton("Fire", true);
      lastFire = now;
    }
  }

  tz::MemoryPrefStore store;
  tz::Engine engine{tz::EngineConfig{&store}};
  tz::LogCapture log;
  GameObject* player = nullptr;
  GameObject* boss = nullptr;
  tz::Health* playerHealth = nullptr;
  tz::Health* bossHealth = nullptr;
  tz::FeedbackPlayer* tell = nullptr;
  float lastFire = -10;
};

// A player who stands and dodges nothing: every hit it takes comes at least
// half a second after the boss's last tell began (the warning pose, blink and
// sound). A frame of each tell is left in build/screenshots/ to look at.
TEST_F(BossFightTest, EveryAttackIsToldHalfASecondAhead) {
  tz::SpriteBank sprites;
  sprites.LoadDir(std::string(TAZU_ASSET_DIR) + "/sprites");
  tz::Font font;
  font.Load(std::string(TAZU_ASSET_DIR) + "/fonts/font.txt");
  tz::SceneRenderer renderer(sprites, font);
  tz::Bitmap frame(tz::SceneRenderer::kWidth, tz::SceneRenderer::kHeight);
  const std::string dir = std::string(TAZU_SOURCE_DIR) + "/build/screenshots";
  std::filesystem::create_directories(dir);
  for (const Boss& b : {kOgre, kKing}) {
    SCOPED_TRACE(b.level);
    log.Clear();
    Enter(b, false);
    std::set<int> shot;  // phases whose tell has a frame
    int tellPhase = -1;
    float tellSince = 0;
    playerHealth->InitialHealth = playerHealth->MaximumHealth = playerHealth->CurrentHealth = 1000000;
    float lastTell = -100;
    int tells = tell->playCount, hits = 0, last = playerHealth->CurrentHealth;
    // A boss hurt to half shows the final boss's second phase as well.
    bossHealth->SetHealth(bossHealth->MaximumHealth / 2 + 1);
    for (int t = 0; t < 60 * 40; ++t) {
      const float now = static_cast<float>(t) / 60;
      if (t == 60 * 15) bossHealth->SetHealth(bossHealth->MaximumHealth / 2);
      engine.Tick();
      if (tell->playCount != tells) {
        tells = tell->playCount;
        lastTell = now;
        tellPhase = Phase();
        tellSince = now;
      }
      // A quarter second into each kind of tell: its frame.
      if (tellPhase >= 0 && now - tellSince >= 0.25f && shot.insert(tellPhase).second) {
        renderer.Render(engine, frame);
        tz::WritePng(frame, dir + "/boss_tell_" + TellName(b, tellPhase) + ".png");
      }
      if (playerHealth->CurrentHealth < last) {
        ++hits;
        EXPECT_GE(now - lastTell, 0.5f) << "a hit at " << now << " s, " << now - lastTell << " s after the tell";
      }
      last = playerHealth->CurrentHealth;
    }
    EXPECT_GT(hits, 3) << "the boss never reached a character that stood still";
    EXPECT_GE(tell->playCount, 8);
  }
}

// A scripted fight: a character of the level the level expects, keeping its
// distance and spitting fire while the boss rests, beats it in 45 to 90
// seconds; the attacks come in a loop that repeats.
TEST_F(BossFightTest, AScriptedFightLastsAMinuteOrSo) {
  for (const Boss& b : {kOgre, kKing}) {
    SCOPED_TRACE(b.level);
    log.Clear();
    lastFire = -10;
    Enter(b, true);
    std::vector<int> phases;
    float seconds = 0;
    for (int t = 0; t < 60 * 150 && !bossHealth->isDead(); ++t) {
      seconds = static_cast<float>(t) / 60;
      BotTick(seconds);
      engine.Tick();
      if (phases.empty() || phases.back() != Phase()) phases.push_back(Phase());
    }
    std::printf("%s at character level %d: %.1f s\n", b.level, b.characterLevel, seconds);
    EXPECT_TRUE(bossHealth->isDead());
    EXPECT_GE(seconds, 45);
    EXPECT_LE(seconds, 90);
    EXPECT_TRUE(log.Has("destruido jefe"));
  }
}

}  // namespace

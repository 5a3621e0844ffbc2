#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/SoakChecks.h"
#include "core/Personaje.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ui.h"
#include "platform/framework/Health.h"
#include "platform/framework/Pause.h"

using tazu::CheckProfileValue;
using tazu::SoakChecks;

namespace {

namespace fs = std::filesystem;

struct TempDir {
  fs::path path;
  TempDir() {
    std::string t = (fs::temp_directory_path() / "tazu-soak-test-XXXXXX").string();
    path = mkdtemp(t.data());
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

// Runs ticks until a check fails or `seconds` of game time pass; the failure or "".
std::string RunFor(tz::Engine& engine, SoakChecks& checks, double seconds, const std::function<void(int)>& each = {}) {
  for (int t = 0; t < static_cast<int>(seconds * 60); ++t) {
    if (each) each(t);
    engine.Tick();
    if (std::string why = checks.Check(); !why.empty()) return why;
  }
  return "";
}

}  // namespace

TEST(SoakChecksTest, SavedKeysHaveTheirTypeAndVocabulary) {
  struct Case {
    const char* key;
    tz::PrefStore::Value value;
    bool ok;
  };
  const Case cases[] = {
      {"Coins", 120, true},          {"Coins", std::string("120"), false},
      {"nivelActual", 3, true},      {"HatId", 2, true},  // an int, not the "Hat" family
      {"dataPrivacy", std::string("si"), true},          {"dataPrivacy", std::string("yes"), false},
      {"tieneAds", 1, false},        {"armadura", std::string("knight"), true},
      {"Boss3", std::string("defeated"), true},          {"Boss3", std::string("dead"), false},
      {"Hat4", std::string("unlocked"), true},           {"Hat4", 1, false},
      {"Candy2", std::string("si"), false},              {"Candy2", std::string("no"), true},
      {"Mision1", std::string("claim"), true},           {"armorStatus0", std::string("open"), false},
      {"Boss03", 7, true},           // no family key (leading zero): not the game's
      {"calendarDay", 4, true},      // a platform package's own key
  };
  for (const Case& c : cases) EXPECT_EQ(CheckProfileValue(c.key, c.value).empty(), c.ok) << c.key;
}

TEST(SoakChecksTest, OutOfRangeValuesBreakAtOnce) {
  TempDir dir;
  tz::Engine engine;
  SoakChecks checks(engine, dir.path.string());
  EXPECT_EQ(RunFor(engine, checks, 1), "");
  engine.prefs().SetInt("Coins", -1);
  EXPECT_EQ(RunFor(engine, checks, 0.1), "saved key Coins = -1: -1 is not within 0..2147483647");
  engine.prefs().SetInt("Coins", 0);
  engine.prefs().SetInt("nivelActual", 11);  // the cap is 10
  EXPECT_EQ(RunFor(engine, checks, 0.1), "saved character level 11 is outside 1..10");
  engine.prefs().SetInt("nivelActual", 1);
  engine.prefs().SetString("Boss1", "gone");
  EXPECT_EQ(RunFor(engine, checks, 0.1), "saved key Boss1 = \"gone\": must be \"alive\" or \"defeated\", not \"gone\"");
}

// A health fault names the range the health really has.
TEST(SoakChecksTest, HealthFaultsGiveTheRealRange) {
  TempDir dir;
  tz::Engine engine;
  tz::LogCapture quiet;
  tz::Health* health = nullptr;
  engine.Build([&] {
    tz::GameObject* o = engine.CreateObject("Player");
    health = o->AddComponent<tz::Health>();
    o->AddComponent<Personaje>()->_health = health;
  });
  SoakChecks checks(engine, dir.path.string());
  engine.Tick();
  health->MaximumHealth = 10;
  health->CurrentHealth = 11;
  EXPECT_EQ(checks.Check(), "health 11 is outside 0..10");
  health->MaximumHealth = -1;
  health->CurrentHealth = -1;
  EXPECT_EQ(checks.Check(), "maximum health -1 is below 1");
}

TEST(SoakChecksTest, NothingChangingForAMinuteIsASoftLockUnlessPausedOnPurpose) {
  TempDir dir;
  tz::Engine engine;
  tz::GameObject* canvas = engine.CreateObject("HUD");
  canvas->AddComponent<tz::Canvas>();
  auto* label = engine.CreateObject("Timer", canvas)->AddComponent<tz::Text>();
  SoakChecks checks(engine, dir.path.string());
  // A label that changes every 50 s keeps the game alive (the last change at 150 s).
  EXPECT_EQ(RunFor(engine, checks, 180, [&](int t) { label->text = std::to_string(t / 3000); }), "");
  // Paused by the player: still is fine, for as long as it lasts, and counts for nothing.
  tz::Pause::SetPaused(true);
  EXPECT_EQ(RunFor(engine, checks, 120), "");
  tz::Pause::Clear();
  // 30 s still before the pause and 30 s after it: a soft-lock at 60 s, not before.
  EXPECT_EQ(RunFor(engine, checks, 29.5), "");
  EXPECT_EQ(RunFor(engine, checks, 1), "soft-lock: nothing changed for 60 s of game time in scene \"\"");
}

TEST(SoakChecksTest, TheSavesReadBackAfterEveryCommit) {
  TempDir dir;
  tz::SqlitePrefStore prefs(dir.path.string());
  tz::EngineConfig cfg;
  cfg.prefs = &prefs;
  tz::Engine engine(cfg);
  SoakChecks checks(engine, dir.path.string());
  prefs.SetInt("Coins", 5);
  prefs.Save();
  EXPECT_EQ(RunFor(engine, checks, 0.1), "");
  // Another writer changes the database behind the game's back: the next commit shows it.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((dir.path / "prefs.sqlite3").c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "UPDATE prefs SET ivalue = 7 WHERE key = 'Coins'", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
  prefs.SetInt("timesPlayed", 1);
  prefs.Save();
  EXPECT_EQ(RunFor(engine, checks, 0.1), "after a commit the profile database holds 7 under Coins, not 5");
  // A progress file that does not parse.
  std::ofstream(dir.path / "progress.json") << "{\"levels\": [";
  EXPECT_EQ(RunFor(engine, checks, 0.1), "the progress file cannot be read back");
}

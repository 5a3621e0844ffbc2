// What a player earns or pays survives a kill right after it: each kind of
// change is made in the real game (its screens, its components), the process
// is killed by SIGKILL 0, 0.1, 0.5, 1 and 3 seconds of play after the change
// happened (well before the timed commit), and a new launch finds it saved.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ScriptRunner.h"
#include "combat/CofreAd.h"
#include "combat/Jefes.h"
#include "core/GameSignals.h"
#include "core/ProgressManagerTazu.h"
#include "core/TheManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Files.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/framework/ProgressManager.h"
#include "platform/services/DailyRewards.h"
#include "presentation/EventoHalloween.h"
#include "scenes/Prices.h"
#include "scenes/Scenes.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The saved state a check reads: the profile and the level progress list.
struct Saved {
  const tz::PrefStore& prefs;
  json progress;  // {"levels": [...]} or null
};

struct Change {
  const char* name;
  const char* setup;  // script lines that lead to the moment before the change
  // The change itself, run inside a tick as a press or a trigger is: script
  // lines (a tap) when `act` is empty.
  const char* tap;
  std::function<void(tz::Engine&)> act;
  // Empty while the change is there.
  std::function<std::string(const Saved&)> check;
};

std::string Int(const Saved& s, const char* key, int want) {
  int v = s.prefs.GetInt(key, -1);
  return v == want ? "" : std::string(key) + " is " + std::to_string(v) + ", not " + std::to_string(want);
}
std::string Text(const Saved& s, const char* key, const char* want) {
  std::string v = s.prefs.GetString(key, "(absent)");
  return v == want ? "" : std::string(key) + " is \"" + v + "\", not \"" + want + "\"";
}
std::string Both(std::string a, std::string b) { return a.empty() ? b : a; }
std::string Stars(const Saved& s, const char* scene, int want) {
  if (!s.progress.is_object()) return "no progress list";
  for (const json& l : s.progress["levels"])
    if (l.value("scene", "") == scene) {
      int n = 0;
      for (const json& f : l["stars"]) n += f.get<bool>();
      if (!l.value("complete", false)) return std::string(scene) + " is not complete";
      return n == want ? "" : std::string(scene) + " has " + std::to_string(n) + " stars";
    }
  return std::string("no entry for ") + scene;
}

constexpr int kCoins = 500;  // committed before every change

const std::vector<Change>& Changes() {
  static const std::vector<Change> changes = {
      {"LevelEndCoins", "load Level 1\nwait 0.3", nullptr,
       [](tz::Engine&) {
         TheManager::_instance->_coins = 37;
         TheManager::_instance->DisableUi();
       },
       [](const Saved& s) { return Int(s, "Coins", kCoins + 37); }},
      {"Stars", "load Level 1\nwait 0.3", nullptr, [](tz::Engine&) { StarsToProgress(3); },
       [](const Saved& s) { return Stars(s, "Level 1", 3); }},
      {"EndPanelAdPlus200", "load Level 1\nwait 0.3", nullptr,
       [](tz::Engine& e) { e.Get<GameSignals>().mostrarAd.Emit("plusDosi", nullptr); },
       [](const Saved& s) { return Int(s, "Coins", kCoins + 200); }},
      {"ShopPurchase", "tap UI/Shop\nwait 0.3\ntap Shops/Anchor/ShopPanel/Items/Armour/Item1\nwait 0.1",
       "tap Shops/Anchor/ShopPanel/Purchase/Armour/Action1", nullptr,
       [](const Saved& s) {
         return Both(Int(s, "Coins", kCoins - tazu::PriceList::Game().armour[1]), Text(s, "armorStatus1", "unlocked"));
       }},
      {"SkillLevel", "tap UI/Skills\nwait 0.2", "tap Screen:skill_tree/Tree/Rows/firebolt/Buy", nullptr,
       [](const Saved& s) {
         return Both(Int(s, "Coins", kCoins - tazu::PriceList::Game().skills.at(0).prices.at(0)), Int(s, "firebolt", 1));
       }},
      {"WardrobeItem", "tap UI/Wardrobe\nwait 0.5\ntap UI/Hats/Next", "tap UI/Hats/Buy", nullptr,
       [](const Saved& s) { return Both(Int(s, "Coins", kCoins - tazu::PriceList::Game().hats[1]), Text(s, "Hat1", "unlocked")); }},
      {"DailyClaim", "date 2026-12-20\ntap UI/Daily\nwait 0.1", "tap Screen:daily/Daily/Calendar/Claim", nullptr,
       [](const Saved& s) { return Both(Int(s, "Coins", kCoins + 10), Text(s, "dailyLastClaim", "2026-12-20")); }},
      {"DailyDouble", "date 2026-12-20\ntap UI/Daily\nwait 0.1\ntap Screen:daily/Daily/Calendar/Claim",
       "tap Screen:daily/Daily/Double", nullptr,
       [](const Saved& s) { return Both(Int(s, "Coins", kCoins + 20), Text(s, "dailyDoubled", "2026-12-20")); }},
      {"MissionClaimed", "set-pref-int totalAds 1\ntap UI/Missions\nwait 0.1",
       "tap Screen:missions/Missions/List/Mision4/Row/Claim", nullptr,
       [](const Saved& s) { return Both(Int(s, "Coins", kCoins + 50), Text(s, "Mision4", "unlocked")); }},
      {"CandiesSaved", "load Level 3\nwait 0.3", nullptr,
       [](tz::Engine&) {
         EventoHalloween* h = EventoHalloween::_instance.Get();
         h->_candyCounter = 4;
         h->SaveCandy();
       },
       [](const Saved& s) { return Both(Text(s, "Candy3", "no"), Int(s, "totalCandy", 4)); }},
      {"BossDefeated", "load Level 9\nwait 0.3", nullptr,
       [](tz::Engine& e) {
         auto* boss = e.CreateObject("Boss")->AddComponent<BossCode>();
         boss->_bossId = 1;
         boss->BossDerrotado();
       },
       [](const Saved& s) { return Text(s, "Boss1", "defeated"); }},
      {"SkillFromAChest", "load Level 1\nwait 0.3", nullptr,
       [](tz::Engine& e) {
         auto* chest = e.CreateObject("Chest")->AddComponent<CofreAd>();
         chest->_tipoCofre = CofreAd::kSkill;
         chest->_nombreSkills = "dash";
         chest->Dropear();  // the chest's rewarded ad completed
       },
       [](const Saved& s) { return Int(s, "dash", 1); }},
  };
  return changes;
}

// Runs `fn` once, inside a tick, as a button press or a trigger does.
class RunOnce : public tz::Component {
 public:
  std::function<void()> fn;
  void Update() override {
    if (fn) std::exchange(fn, nullptr)();
  }
};

// The progress list as the running game holds it.
json LiveProgress() {
  tz::ProgressManager* pm = tz::ProgressManager::Instance.Get();
  if (!pm) return nullptr;
  json levels = json::array();
  for (const auto& l : pm->Levels)
    levels.push_back({{"scene", l.SceneName}, {"complete", l.LevelComplete}, {"stars", l.CollectedStars}});
  return {{"levels", levels}};
}

// The child: plays up to the change, makes it, plays `delay` seconds more and
// dies by SIGKILL. Exit codes other than the kill say what went wrong.
[[noreturn]] void PlayAndDie(const Change& c, const std::string& dir, double delay) {
  tz::SqlitePrefStore store(dir);
  store.SetString("dataPrivacy", "si");
  store.SetInt("Coins", kCoins);
  store.Save();
  tz::Engine engine{tz::EngineConfig{&store}};
  tazu::GameSettings settings;
  settings.dataDir = dir;
  settings.adsMode = "complete";
  settings.headless = true;
  tazu::Configure(engine, settings);
  tazu::RegisterScenes(engine);
  if (!engine.LoadSceneNow(tazu::FirstScene())) _exit(10);
  tazu::ScriptRunner setup(engine, nullptr);
  if (!setup.LoadText(std::string("wait 0.3\n") + c.setup + "\n", c.name) || setup.Run() != 0) _exit(11);
  if (c.tap) {
    tazu::ScriptRunner tap(engine, nullptr);
    if (!tap.LoadText(std::string(c.tap) + "\n", c.name) || tap.Run() != 0) _exit(12);
  } else {
    engine.Build([&] { engine.CreateObject("Act")->AddComponent<RunOnce>()->fn = [&] { c.act(engine); }; });
    engine.Tick();  // starts it
    engine.Tick();  // runs it
  }
  // The change may land a little later (an ad's payout): from then on the clock runs.
  for (int i = 0; i < 600 && !c.check(Saved{store, LiveProgress()}).empty(); ++i) engine.Tick();
  if (!c.check(Saved{store, LiveProgress()}).empty()) _exit(13);
  for (int i = 0; i < static_cast<int>(delay * 60 + 0.5); ++i) engine.Tick();
  raise(SIGKILL);
  _exit(14);
}

TEST(SaveFaults, EveryEarnedOrPaidChangeSurvivesAKillSoonAfterIt) {
  const double delays[] = {0, 0.1, 0.5, 1, 3};
  std::string root = (fs::temp_directory_path() / "tazu-killed-XXXXXX").string();
  ASSERT_NE(mkdtemp(root.data()), nullptr);
  struct Run {
    const Change* change;
    double delay;
    std::string dir;
    pid_t pid;
  };
  std::vector<Run> runs;
  // All children at once: each plays a few seconds of game time.
  for (const Change& c : Changes())
    for (double d : delays) {
      std::string dir = root + "/" + c.name + "-" + std::to_string(static_cast<int>(d * 10));
      fs::create_directories(dir);
      pid_t pid = fork();
      ASSERT_GE(pid, 0);
      if (pid == 0) PlayAndDie(c, dir, d);
      runs.push_back({&c, d, dir, pid});
    }
  for (Run& r : runs) {
    SCOPED_TRACE(std::string(r.change->name) + ", killed " + std::to_string(r.delay) + " s after");
    int status = 0;
    while (waitpid(r.pid, &status, 0) < 0 && errno == EINTR) {
    }
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the child did not reach the change (exit " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1) << ")";
    // The next launch.
    tz::LogCapture log;
    tz::SqlitePrefStore prefs(r.dir);
    json progress = nullptr;
    tz::FileText f = tz::ReadWholeFile(r.dir + "/" + tz::ProgressManager::kFileName, 1 << 20);
    std::string why;
    if (f.ok && !tz::ParseJson(f.text, progress, why)) progress = nullptr;
    EXPECT_EQ(r.change->check(Saved{prefs, progress}), "");
  }
  std::error_code ec;
  fs::remove_all(root, ec);
}

}  // namespace

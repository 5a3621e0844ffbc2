/*
 * Feeds the state of a run, part by part, into one running hash and builds a readable summary from
 * some of the same values. The order of the parts, their separator and their number formats all
 * shape the hash, so changing one of them makes existing recordings fail their end-state check.
 */
#include "app/EndState.h"

#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "core/ProfileKeys.h"
#include "core/TheManager.h"
#include "platform/framework/ProgressManager.h"

namespace tazu {

namespace {

// FNV-1a, 64 bits; every part ends with a separator so parts cannot run together.
struct Fnv {
  uint64_t h = 1469598103934665603ull;
  void Add(std::string_view s) {
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    // The byte 0xff does not occur in valid UTF-8, so "ab" then "c" hashes differently from "a"
    // then "bc".
    h = (h ^ 0xff) * 1099511628211ull;
  }
};

// Players: objects tagged "Player", depth first from the roots.
void FindPlayers(tz::GameObject* o, std::vector<tz::GameObject*>& out) {
  // An inactive or destroyed object also hides everything below it.
  if (o->IsDestroyed() || !o->activeInHierarchy()) return;
  if (o->CompareTag("Player")) out.push_back(o);
  for (tz::GameObject* c : o->children()) FindPlayers(c, out);
}

// Positions are compared at three decimals: 1.2341 and 1.2344 both give "1.234".
std::string Fixed(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.3f", v);
  return buf;
}

}  // namespace

std::string HashText(uint64_t hash) {
  char buf[20];
  std::snprintf(buf, sizeof buf, "%016" PRIx64, hash);
  return buf;
}

EndState CaptureEndState(tz::Engine& engine, const std::vector<std::string>& logLines) {
  Fnv f;
  f.Add(std::to_string(engine.time().frameCount));
  f.Add(engine.ActiveSceneName());
  for (auto& [key, value] : engine.prefs().List()) {
    f.Add(key);
    // The type letter keeps the integer 5 ("i5") apart from the text "5" ("s5").
    f.Add(std::holds_alternative<int>(value) ? "i" + std::to_string(std::get<int>(value))
                                             : "s" + std::get<std::string>(value));
  }
  // With no data directory or no readable file this stays empty, and the empty text is still added
  // as a part.
  std::stringstream progress;
  if (!tz::ProgressManager::DataDir().empty()) {
    std::ifstream in(tz::ProgressManager::DataDir() + "/" + tz::ProgressManager::kFileName);
    if (in) progress << in.rdbuf();
  }
  f.Add(progress.str());
  std::vector<tz::GameObject*> players;
  for (tz::GameObject* r : engine.roots()) FindPlayers(r, players);
  std::string where = "none";
  for (size_t i = 0; i < players.size(); ++i) {
    auto p = players[i]->position();
    std::string at = Fixed(p.x) + ", " + Fixed(p.y);
    f.Add(at);
    // Each player found goes into the hash, but only the first is named in the summary.
    if (i == 0) where = at;
  }
  int runCoins = 0;
  if (TheManager* m = TheManager::_instance.Get()) runCoins = m->_coins;
  f.Add(std::to_string(runCoins));
  for (const std::string& line : logLines) f.Add(line);

  std::ostringstream s;
  s << "frame " << engine.time().frameCount << ", scene \"" << engine.ActiveSceneName() << "\", Coins "
    << engine.prefs().GetInt(kCoins.name, kCoins.def) << ", level coins " << runCoins << ", player at " << where
    << ", " << logLines.size()
    << " log lines";
  return {f.h, s.str()};
}

}  // namespace tazu

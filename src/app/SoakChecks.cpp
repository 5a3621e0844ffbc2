/*
 * Tests the running game against a set of rules and returns a text for the first one broken. Check
 * goes from the values in memory to the files on disk, then to the lives at a level's start, and
 * last to whether anything still moves. For that last step Fingerprint folds the scene, players
 * and screens into one number, compared with the one before. Stamps, counters and the last
 * fingerprint carry over between calls, so Check has to run once after each tick.
 */
#include "app/SoakChecks.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>

#include <nlohmann/json.hpp>

#include "core/Personaje.h"
#include "core/ProfileKeys.h"
#include "core/ProfileRules.h"
#include "core/TheManager.h"
#include "platform/engine/Ui.h"
#include "platform/framework/LivesManager.h"
#include "platform/framework/Pause.h"
#include "platform/framework/ProgressManager.h"

namespace tazu {

namespace {

std::string Show(const tz::PrefStore::Value& v) {
  // Text is quoted, so that the number 1 and the text "1" look different in a message.
  return std::holds_alternative<int>(v) ? std::to_string(std::get<int>(v)) : "\"" + std::get<std::string>(v) + "\"";
}

void Mix(uint64_t& h, std::string_view s) {
  for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
  // Closes the string, so that "ab" then "c" is not fed in as the same bytes as "a" then "bc".
  h = (h ^ 0xff) * 1099511628211ull;
}

// The HUD and every screen: labels, fills and the buttons that can be used.
void MixUi(uint64_t& h, tz::GameObject* o) {
  if (o->IsDestroyed() || !o->activeInHierarchy()) return;
  if (auto* t = o->GetComponent<tz::Text>(); t && t->IsActiveAndEnabled()) Mix(h, t->text);
  // Fills count in whole percent: 0.504 gives 50 and 0.506 gives 51, so a smaller drift within one
  // percent is no change.
  if (auto* i = o->GetComponent<tz::Image>(); i && i->IsActiveAndEnabled() && i->fillMode != tz::FillMethod::None)
    Mix(h, std::to_string(std::lround(i->fillAmount() * 100)));
  if (auto* b = o->GetComponent<tz::Button>(); b && b->IsActiveAndEnabled() && b->interactable) Mix(h, o->name());
  for (tz::GameObject* c : o->children()) MixUi(h, c);
}

void MixPlayers(uint64_t& h, tz::GameObject* o) {
  if (o->IsDestroyed() || !o->activeInHierarchy()) return;
  if (o->CompareTag("Player")) {
    // A tenth of a unit: standing still is still, creeping is moving.
    auto p = o->position();
    // An x of 1.23 gives 12 and 1.26 gives 13. The comma keeps 1 and 23 apart from 12 and 3.
    Mix(h, std::to_string(std::lround(p.x * 10)) + "," + std::to_string(std::lround(p.y * 10)));
  }
  for (tz::GameObject* c : o->children()) MixPlayers(h, c);
}

// Changes whenever the file is written (time and size); 0 when it is missing.
uint64_t FileStamp(const std::string& path) {
  std::error_code ec;
  auto t = std::filesystem::last_write_time(path, ec);
  if (ec) return 0;
  auto size = std::filesystem::file_size(path, ec);
  return static_cast<uint64_t>(t.time_since_epoch().count()) ^ (static_cast<uint64_t>(size) << 1) ^ 1;
}

// The profile database as another process would read it.
std::string ReadDatabase(const std::string& path, std::map<std::string, tz::PrefStore::Value>& out) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  std::string why;
  sqlite3_stmt* q = nullptr;
  if (rc == SQLITE_OK)
    rc = sqlite3_prepare_v2(db, "SELECT key, kind, ivalue, svalue FROM prefs", -1, &q, nullptr);
  // A successful prepare leaves SQLITE_OK, which lets the first step run; each row then brings the
  // loop round again. SQLITE_DONE or an error leaves it, and rc tells the two apart below.
  while (rc == SQLITE_OK || rc == SQLITE_ROW) {
    rc = sqlite3_step(q);
    if (rc != SQLITE_ROW) break;
    auto text = [&](int col) {
      const unsigned char* t = sqlite3_column_text(q, col);
      // Copied at once, because SQLite's pointer does not outlive the next step. A NULL column
      // becomes an empty string.
      return t ? std::string(reinterpret_cast<const char*>(t), sqlite3_column_bytes(q, col)) : std::string();
    };
    if (sqlite3_column_int(q, 1) == 0)
      out[text(0)] = static_cast<int>(sqlite3_column_int64(q, 2));
    else
      out[text(0)] = text(3);
  }
  // Covers a failed open or prepare too, as the loop is then skipped with rc still holding the
  // error. The message has to be taken before db is closed.
  if (rc != SQLITE_DONE) why = "the profile database cannot be read: " + std::string(sqlite3_errmsg(db));
  // The statement goes before its connection, since sqlite3_close refuses while one remains. A
  // null q, left by a failed open, does no harm.
  sqlite3_finalize(q);
  sqlite3_close(db);
  return why;
}

}  // namespace

std::string CheckProfileValue(const std::string& key, const tz::PrefStore::Value& value) {
  std::string why = profile_rules::KeyProblem(key);
  // The value is tested only under a key that passed, so the message gives the key's problem
  // first.
  if (why.empty()) why = profile_rules::ValueProblem(key, value);
  return why.empty() ? "" : "saved key " + key + " = " + Show(value) + ": " + why;
}

// The scene has to be loaded by now: its state is the base for the first Check, which counts as
// the scene's first tick.
SoakChecks::SoakChecks(tz::Engine& engine, std::string dataDir) : _engine(engine), _dataDir(std::move(dataDir)) {
  _lastPrint = Fingerprint();
  _lastScene = engine.ActiveSceneName();
}

uint64_t SoakChecks::Fingerprint() const {
  uint64_t h = 1469598103934665603ull;
  Mix(h, _engine.ActiveSceneName());
  for (tz::GameObject* r : _engine.roots()) {
    MixPlayers(h, r);
    // Screens are read only under roots that hold a Canvas themselves, while players are looked
    // for under every root.
    if (r->GetComponent<tz::Canvas>()) MixUi(h, r);
  }
  return h;
}

std::string SoakChecks::CheckValues() const {
  auto& prefs = _engine.prefs();
  for (auto& [key, value] : prefs.List())
    if (std::string why = CheckProfileValue(key, value); !why.empty()) return why;
  int coins = prefs.GetInt(kCoins.name, kCoins.def);
  if (coins < 0) return "Coins is negative: " + std::to_string(coins);
  int level = prefs.GetInt(kNivelActual.name, kNivelActual.def);
  int cap = prefs.GetInt(kNivelMaximo.name, kNivelMaximo.def);
  // The lower limit of 1 on the cap lets level 1 pass even when the saved cap is 0.
  if (level < 1 || level > std::max(1, cap))
    return "saved character level " + std::to_string(level) + " is outside 1.." + std::to_string(cap);
  if (int exp = prefs.GetInt(kExpActual.name, kExpActual.def); exp < 0)
    return "saved experience is negative: " + std::to_string(exp);
  // The managers are tested only while they exist; a null instance skips its rules and is no
  // fault.
  if (TheManager* m = TheManager::_instance.Get()) {
    if (m->_coins < 0) return "the level's coins are negative: " + std::to_string(m->_coins);
    // The upper limit applies only when _expNecesaria is above 0.
    if (m->_expActual < 0 || (m->_expNecesaria > 0 && m->_expActual > m->_expNecesaria))
      return "experience " + std::to_string(m->_expActual) + " is outside 0.." + std::to_string(m->_expNecesaria);
  }
  if (Personaje* p = Personaje::_instance.Get()) {
    if (p->_nivelActual < 1 || p->_nivelActual > std::max(1, p->_maximoNivel))
      return "character level " + std::to_string(p->_nivelActual) + " is outside 1.." +
             std::to_string(p->_maximoNivel);
    if (tz::Health* h = p->_health.Get()) {
      if (h->MaximumHealth < 1) return "maximum health " + std::to_string(h->MaximumHealth) + " is below 1";
      if (h->CurrentHealth < 0 || h->CurrentHealth > h->MaximumHealth)
        return "health " + std::to_string(h->CurrentHealth) + " is outside 0.." + std::to_string(h->MaximumHealth);
    }
  }
  if (tz::LivesManager* l = tz::LivesManager::Instance.Get()) {
    // The level menu's extra-life launch sets the current lives above the maximum.
    int top = std::max(l->MaximumLives, kExtraLifeLives);
    // A maximum of 2 gives a top of 3, and a maximum of 5 gives 5.
    if (l->CurrentLives < 0 || l->CurrentLives > top || l->MaximumLives < 1)
      return "lives " + std::to_string(l->CurrentLives) + " of " + std::to_string(l->MaximumLives) +
             " are outside 0.." + std::to_string(top);
  }
  return "";
}

std::string SoakChecks::CheckSaves() {
  // A commit shows as a change of the database or its write-ahead log; the
  // database is compared once nothing waits to be written.
  const std::string dbPath = _dataDir + "/prefs.sqlite3";
  uint64_t dbStamp = FileStamp(dbPath) * 31 + FileStamp(dbPath + "-wal");
  if (dbStamp != _dbStamp) _dbPending = true;
  _dbStamp = dbStamp;
  auto& prefs = _engine.prefs();
  // The flag outlasts the stamp: a commit seen while newer values are still dirty is compared in a
  // later call, once DirtyCount is 0. Comparing earlier would report values that are merely
  // unwritten.
  if (_dbPending && prefs.DirtyCount() == 0 && std::filesystem::exists(dbPath)) {
    _dbPending = false;
    std::map<std::string, tz::PrefStore::Value> saved;
    if (std::string why = ReadDatabase(dbPath, saved); !why.empty()) return why;
    // Goes from memory to disk only, so an extra key in the database passes. The comparison covers
    // the type as well: the number 1 does not match the text "1".
    for (auto& [key, value] : prefs.List()) {
      auto s = saved.find(key);
      if (s == saved.end()) return "after a commit the profile database lacks " + key;
      if (s->second != value)
        return "after a commit the profile database holds " + Show(s->second) + " under " + key + ", not " +
               Show(value);
    }
  }
  std::string progress = _dataDir + "/" + tz::ProgressManager::kFileName;
  uint64_t stamp = FileStamp(progress);
  if (stamp != _progressStamp) {
    _progressStamp = stamp;
    // A stamp of 0 means there is no file, which is accepted.
    if (stamp != 0) {
      std::ifstream in(progress);
      // With exceptions turned off, broken JSON comes back as a discarded value. The tests below
      // run left to right, so a field is read only from an object known to contain it.
      nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
      if (j.is_discarded() || !j.is_object() || !j.contains("levels") || !j["levels"].is_array() ||
          !j.contains("currentLives") || !j["currentLives"].is_number_integer())
        return "the progress file cannot be read back";
    }
  }
  return "";
}

std::string SoakChecks::Check() {
  // Values and saves come before the pause test, so they are checked on paused ticks too.
  if (std::string why = CheckValues(); !why.empty()) return why;
  if (std::string why = CheckSaves(); !why.empty()) return why;
  // The reset comes before the count below: the tick that changes the scene counts as 1, and the
  // next one as 2.
  if (_engine.ActiveSceneName() != _lastScene) _sceneTicks = 0;
  _lastScene = _engine.ActiveSceneName();
  // A level begins with a life to lose; with none, the first death leads nowhere.
  // Checked once the level's components have started (the tick after its load).
  if (++_sceneTicks == 2 && Personaje::_instance.Get()) {
    tz::LivesManager* l = tz::LivesManager::Instance.Get();
    if (l && l->CurrentLives < 1)
      return "level \"" + _lastScene + "\" started with " + std::to_string(l->CurrentLives) + " lives";
  }
  // Time paused on purpose does not count, and neither does what the pause
  // screen shows: coming back to the same still state is still still.
  if (tz::Pause::IsPaused()) return "";
  uint64_t print = Fingerprint();
  if (print != _lastPrint) {
    _lastPrint = print;
    _still = 0;
    return "";
  }
  // Grows by one tick's time for each unpaused tick without a change, and the first change sets it
  // back to 0. A pause leaves both _still and _lastPrint as they were, so the count goes on from
  // there.
  _still += tz::Time::kFixedDelta;
  if (_still >= kSoftLockSeconds)
    return "soft-lock: nothing changed for " + std::to_string(static_cast<int>(kSoftLockSeconds)) +
           " s of game time in scene \"" + _engine.ActiveSceneName() + "\"";
  return "";
}

}  // namespace tazu

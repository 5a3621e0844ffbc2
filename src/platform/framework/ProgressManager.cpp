#include "platform/framework/ProgressManager.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <map>
#include <optional>
#include <set>

#include "platform/engine/Files.h"
#include "platform/engine/Log.h"
#include "platform/framework/Events.h"
#include "platform/framework/LivesManager.h"

namespace tz {

namespace fs = std::filesystem;
using nlohmann::json;

const ProgressManager::FileOps ProgressManager::kSystemOps = {::write, ::fsync, std::rename};
ProgressManager::FileOps ProgressManager::Ops = ProgressManager::kSystemOps;

namespace {

// What saving keeps between managers, for the engine's whole run.
struct SaveState {
  std::string dataDir;
  // Saves that could not be written, by file path: the text to write. They
  // outlive the manager that made them, so the next scene's manager sees them.
  std::map<std::string, std::string> unsaved;
  // The reason of the last failed save, logged once until a save succeeds.
  std::string why;
  // Unreadable files that could be neither moved nor copied aside: saving must
  // not replace them until they can be.
  std::set<std::string> kept;
  // Files whose reading failed (an I/O error): saving reads them again and
  // merges them first, and never replaces one that still cannot be read.
  std::set<std::string> unread;
};

SaveState& S() { return Engine::CurrentOrStandIn().Get<SaveState>(); }
std::map<std::string, std::string>& Unsaved() { return S().unsaved; }
std::string& LastSaveError() { return S().why; }
std::set<std::string>& KeptInPlace() { return S().kept; }
std::set<std::string>& Unread() { return S().unread; }

// Flags only ever get set: a save made while the file could not be read takes
// every flag the file holds as well, level by level.
void MergeFlags(json& save, const json& file) {
  if (!save.contains("levels") || !file.contains("levels") || !file["levels"].is_array()) return;
  for (json& mine : save["levels"]) {
    for (const json& theirs : file["levels"]) {
      if (!theirs.is_object() || theirs.value("scene", std::string()) != mine.value("scene", std::string())) continue;
      for (const char* flag : {"complete", "unlocked"})
        if (theirs.contains(flag) && theirs[flag].is_boolean() && theirs[flag].get<bool>()) mine[flag] = true;
      if (theirs.contains("stars") && theirs["stars"].is_array() && mine["stars"].is_array())
        for (size_t i = 0; i < theirs["stars"].size() && i < mine["stars"].size(); ++i)
          if (theirs["stars"][i].is_boolean() && theirs["stars"][i].get<bool>()) mine["stars"][i] = true;
    }
  }
}

// Writes `text` to `path` through a temporary file: write, fsync, rename. On
// any failure the old file stays as it was and the reason is in `why`.
bool WriteAtomically(const std::string& dir, const std::string& path, const std::string& text, std::string& why) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  const std::string tmp = path + ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    why = "cannot write " + tmp + ": " + std::strerror(errno);
    return false;
  }
  auto fail = [&](const std::string& what) {
    why = what + " " + tmp + ": " + std::strerror(errno);
    ::close(fd);
    ::unlink(tmp.c_str());
    return false;
  };
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ProgressManager::Ops.write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail("write failed on");
    }
    if (n == 0) {
      errno = ENOSPC;
      return fail("write failed on");
    }
    done += static_cast<size_t>(n);
  }
  // Without a completed fsync the new text may not be on disk: keep the old file.
  if (ProgressManager::Ops.fsync(fd) != 0) return fail("fsync failed on");
  ::close(fd);
  if (ProgressManager::Ops.rename(tmp.c_str(), path.c_str()) != 0) {
    why = "cannot replace " + path + ": " + std::strerror(errno);
    ::unlink(tmp.c_str());
    return false;
  }
  // Makes the rename itself durable.
  int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

}  // namespace

std::string& ProgressManager::DataDir() { return S().dataDir; }

std::vector<ProgressManager::LevelProgress> ProgressManager::DefaultLevels(int count) {
  std::vector<LevelProgress> v;
  for (int i = 0; i < count; ++i) {
    LevelProgress p;
    p.SceneName = "Level " + std::to_string(i + 1);
    p.LevelUnlocked = i == 0;
    v.push_back(std::move(p));
  }
  return v;
}

std::string ProgressManager::SavePath() {
  if (DataDir().empty()) return {};
  return (fs::path(DataDir()) / kFileName).string();
}

void ProgressManager::Awake() {
  Instance = this;
  RetryUnsaved();
  LoadSavedProgress();
  engine().Get<FrameworkSignals>().gameEvent.Connect(this, [this](const GameEvent& e) {
    if (e.type == GameEventType::LevelComplete) OnLevelComplete();
    else if (e.type == GameEventType::GameOver) OnGameOver();
  });
}

void ProgressManager::OnDestroy() {
  RetryUnsaved();
  if (Instance.Get() == this) Instance = nullptr;
}

ProgressManager::LevelProgress* ProgressManager::Find(std::string_view sceneName) {
  int i = IndexOf(sceneName);
  return i < 0 ? nullptr : &Levels[static_cast<size_t>(i)];
}

int ProgressManager::IndexOf(std::string_view sceneName) const {
  for (size_t i = 0; i < Levels.size(); ++i)
    if (Levels[i].SceneName == sceneName) return static_cast<int>(i);
  return -1;
}

namespace {

struct SavedFile {
  std::vector<ProgressManager::LevelProgress> levels;
  bool livesOk = true;  // false: the lives numbers were out of range and are not used
  int maximumLives = 1, currentLives = 1, initialMaximumLives = 1, initialCurrentLives = 1;
};

bool IsInt(const json& j, const char* key) { return j.contains(key) && j[key].is_number_integer(); }

// A level entry's star flags: at least three (the ratings set flags 1 to 3).
constexpr size_t kStarFlags = 3;

// The whole file or nothing: any missing or mistyped field rejects it. Lives
// outside their range are dropped (the caller falls back to the keeper's).
std::optional<SavedFile> Parse(const json& j, std::string& why, std::string& livesProblem) {
  if (!j.is_object()) return why = "not an object", std::nullopt;
  if (!j.contains("levels") || !j["levels"].is_array()) return why = "no level list", std::nullopt;
  SavedFile f;
  struct Field {
    const char* key;
    int* out;
    int lo;
  };
  const Field fields[] = {{"maximumLives", &f.maximumLives, 1},
                          {"currentLives", &f.currentLives, 0},
                          {"initialMaximumLives", &f.initialMaximumLives, 1},
                          {"initialCurrentLives", &f.initialCurrentLives, 0}};
  for (const Field& field : fields) {
    // A missing or mistyped number costs the lives, never the levels.
    if (!IsInt(j, field.key)) {
      if (!livesProblem.empty()) livesProblem += ", ";
      livesProblem += std::string(field.key) + (j.contains(field.key) ? " " + j[field.key].dump().substr(0, 40) +
                                                                            " is not an integer"
                                                                      : " is missing");
      f.livesOk = false;
      continue;
    }
    const json& v = j[field.key];
    // Read wide so that a huge number is seen as huge, not wrapped.
    bool fits = v.is_number_unsigned()
                    ? v.get<uint64_t>() >= static_cast<uint64_t>(field.lo) &&
                          v.get<uint64_t>() <= static_cast<uint64_t>(LivesManager::kMaxLives)
                    : v.get<int64_t>() >= field.lo && v.get<int64_t>() <= LivesManager::kMaxLives;
    if (!fits) {
      if (!livesProblem.empty()) livesProblem += ", ";
      livesProblem += std::string(field.key) + " " + v.dump() + " is not within " + std::to_string(field.lo) +
                      ".." + std::to_string(LivesManager::kMaxLives);
      f.livesOk = false;
      continue;
    }
    *field.out = static_cast<int>(v.get<int64_t>());
  }
  for (const json& e : j["levels"]) {
    if (!e.is_object() || !e.contains("scene") || !e["scene"].is_string() || !e.contains("complete") ||
        !e["complete"].is_boolean() || !e.contains("unlocked") || !e["unlocked"].is_boolean() ||
        !e.contains("stars") || !e["stars"].is_array())
      return why = "bad level entry", std::nullopt;
    ProgressManager::LevelProgress p;
    p.SceneName = e["scene"].get<std::string>();
    p.LevelComplete = e["complete"].get<bool>();
    p.LevelUnlocked = e["unlocked"].get<bool>();
    p.CollectedStars.clear();
    for (const json& s : e["stars"]) {
      if (!s.is_boolean()) return why = "bad star flag", std::nullopt;
      p.CollectedStars.push_back(s.get<bool>());
    }
    // A short list could never take a rating of 2 or 3: give it its three flags.
    if (p.CollectedStars.size() < kStarFlags) p.CollectedStars.resize(kStarFlags, false);
    f.levels.push_back(std::move(p));
  }
  return f;
}

}  // namespace

bool ProgressManager::IsValidSave(std::string_view text, std::string& why) {
  if (text.size() > kMaxFileBytes) return why = "larger than " + std::to_string(kMaxFileBytes) + " bytes", false;
  json j;
  if (!ParseJson(text, j, why)) return false;
  std::string livesProblem;
  if (!Parse(j, why, livesProblem)) return false;
  if (!livesProblem.empty()) return why = livesProblem, false;
  return true;
}

void ProgressManager::MoveAside(const std::string& path, const std::string& why) {
  std::string base = path + ".broken-" + std::to_string(static_cast<long long>(std::time(nullptr)));
  std::string aside = base;
  std::error_code ec;
  for (int n = 2; fs::exists(aside, ec); ++n) aside = base + "-" + std::to_string(n);
  if (Ops.rename(path.c_str(), aside.c_str()) == 0) {
    KeptInPlace().erase(path);
    Debug::LogError("progress: unreadable save file " + path + " (" + why + "), moved to " + aside);
    return;
  }
  // Never delete the player's file: a copy aside frees the name just as well.
  std::string renameError = std::strerror(errno);
  if (fs::copy_file(path, aside, fs::copy_options::none, ec) && !ec) {
    KeptInPlace().erase(path);
    Debug::LogError("progress: unreadable save file " + path + " (" + why + "), copied to " + aside +
                    " (it could not be moved: " + renameError + ")");
    return;
  }
  fs::remove(aside, ec);  // a partial copy, if any
  KeptInPlace().insert(path);
  Debug::LogError("progress: unreadable save file " + path + " (" + why +
                  "), left in place: it could be neither moved nor copied aside (" + renameError +
                  "); progress is kept in memory");
}

void ProgressManager::LoadSavedProgress() {
  _fileInitialLives = _hasSavedLives = false;
  const std::string path = SavePath();
  std::error_code ec;
  // A save that is still waiting to be written is newer than the file.
  auto waiting = path.empty() ? Unsaved().end() : Unsaved().find(path);
  bool fromMemory = waiting != Unsaved().end();
  if (!fromMemory && (path.empty() || !fs::exists(path, ec))) return SyncLives();
  std::string text;
  if (fromMemory) {
    text = waiting->second;
  } else {
    FileText file = ReadWholeFile(path, kMaxFileBytes);
    if (!file.ok) {
      if (file.missing) return SyncLives();
      std::error_code sec;
      const bool regular = fs::is_regular_file(path, sec);
      if (!regular || fs::file_size(path, sec) > kMaxFileBytes) {
        // Not a file of ours at all (too large, a directory in the way): set aside.
        MoveAside(path, file.why.substr(std::min(file.why.size(), path.size() + 2)));
        return SyncLives();
      }
      // An I/O error says nothing of the file: it stays where it is, is not
      // replaced by this run's saves, and is read again (and merged) first.
      Unread().insert(path);
      Debug::LogError("progress: " + file.why + "; the file is left as it is and this run's progress is kept in " +
                      "memory until it can be read");
      return SyncLives();
    }
    Unread().erase(path);
    text = std::move(file.text);
  }
  json j;
  std::string why;
  std::string livesProblem;
  std::optional<SavedFile> f;
  if (ParseJson(text, j, why)) f = Parse(j, why, livesProblem);
  if (!f) {
    if (!fromMemory) MoveAside(path, why);
    return SyncLives();
  }
  // Saved entries replace the scene's entries of the same name; others stay.
  for (LevelProgress& saved : f->levels)
    if (LevelProgress* mine = Find(saved.SceneName)) *mine = std::move(saved);
  if (!f->livesOk) {
    Debug::LogWarning("progress: " + path + ": " + livesProblem + "; using the starting lives");
    return SyncLives();
  }
  // Lives of 0 or fewer are the end of a run, never a start: such a file
  // leaves the keeper's starting lives in place.
  if (f->initialMaximumLives > 0 && f->initialCurrentLives > 0) {
    InitialMaximumLives = f->initialMaximumLives;
    InitialCurrentLives = f->initialCurrentLives;
    _fileInitialLives = true;
  }
  if (f->maximumLives > 0 && f->currentLives > 0) {
    _savedMaximumLives = f->maximumLives;
    _savedCurrentLives = f->currentLives;
    _hasSavedLives = true;
  }
  SyncLives();
}

void ProgressManager::SyncLives() {
  LivesManager* lives = LivesManager::Instance.Get();
  if (!lives) return;
  if (!_fileInitialLives) {
    InitialMaximumLives = lives->InitialMaximumLives;
    InitialCurrentLives = lives->InitialCurrentLives;
  }
  if (lives->RestoredFromSave) return;
  lives->RestoredFromSave = true;
  if (_hasSavedLives) lives->SetLives(_savedMaximumLives, _savedCurrentLives);
}

void ProgressManager::SaveProgress() {
  const std::string path = SavePath();
  if (path.empty()) return;
  LivesManager* lives = LivesManager::Instance.Get();
  json j;
  j["version"] = 1;
  json list = json::array();
  for (const LevelProgress& p : Levels) {
    json stars = json::array();
    for (bool s : p.CollectedStars) stars.push_back(s);
    list.push_back({{"scene", p.SceneName}, {"complete", p.LevelComplete}, {"unlocked", p.LevelUnlocked},
                    {"stars", stars}});
  }
  j["levels"] = list;
  // A keeper out of lives (game over, revive pending) saves the starting
  // lives: the next launch begins a new run rather than a dead one.
  const bool live = lives && lives->CurrentLives > 0;
  j["maximumLives"] = live ? lives->MaximumLives : InitialMaximumLives;
  j["currentLives"] = live ? lives->CurrentLives : InitialCurrentLives;
  j["initialMaximumLives"] = InitialMaximumLives;
  j["initialCurrentLives"] = InitialCurrentLives;
  // The newest state replaces any older one still waiting.
  Unsaved()[path] = j.dump(1);
  RetryUnsaved();
}

bool ProgressManager::HasUnsaved() {
  const std::string path = SavePath();
  return !path.empty() && Unsaved().count(path) != 0;
}

bool ProgressManager::RetryUnsaved() {
  const std::string path = SavePath();
  if (path.empty()) return true;
  auto it = Unsaved().find(path);
  if (it == Unsaved().end()) return true;
  std::string why;
  bool written = false;
  if (why.empty() && Unread().count(path)) {
    // The file could not be read when the run began: read it now and keep
    // what it holds, or wait until it can be read.
    FileText file = ReadWholeFile(path, ProgressManager::kMaxFileBytes);
    json saved, mine;
    std::string parseWhy;
    if (file.missing) {
      Unread().erase(path);
    } else if (!file.ok) {
      why = "it still cannot be read (" + file.why.substr(std::min(file.why.size(), path.size() + 2)) + ")";
    } else if (ParseJson(file.text, saved, parseWhy) && ParseJson(it->second, mine, parseWhy)) {
      MergeFlags(mine, saved);
      it->second = mine.dump(1);
      Unread().erase(path);
      Debug::Log("progress: read " + path + " at last and kept every level it held");
    } else {
      // Damaged after all: set aside before this run's save takes its place, as at a load.
      Unread().erase(path);
      KeptInPlace().insert(path);
    }
  }
  if (KeptInPlace().count(path)) {
    // An unreadable file that could not be set aside: try again before replacing it.
    std::error_code ec;
    if (fs::exists(path, ec)) {
      std::string aside = path + ".broken-" + std::to_string(static_cast<long long>(std::time(nullptr)));
      if (Ops.rename(path.c_str(), aside.c_str()) == 0 || (fs::copy_file(path, aside, ec) && !ec)) {
        KeptInPlace().erase(path);
        Debug::Log("progress: set the unreadable " + path + " aside as " + aside);
      } else {
        why = "the unreadable file there could not be set aside";
      }
    } else {
      KeptInPlace().erase(path);
    }
  }
  if (why.empty()) written = WriteAtomically(DataDir(), path, it->second, why);
  if (written) {
    Unsaved().erase(it);
    if (!LastSaveError().empty()) Debug::Log("progress: saved " + path + " after failed attempts");
    LastSaveError().clear();
    return true;
  }
  // One line per new reason, not one per attempt.
  if (why != LastSaveError()) {
    LastSaveError() = why;
    Debug::LogError("progress: cannot save " + path + ": " + why + " (progress kept in memory, will retry)");
  }
  return false;
}

void ProgressManager::ResetProgress() {
  const std::string path = SavePath();
  if (path.empty()) return;
  Unsaved().erase(path);
  std::error_code ec;
  fs::remove(path, ec);
  if (ec) Debug::LogError("progress: cannot delete " + path + ": " + ec.message());
}

void ProgressManager::OnLevelComplete() {
  int i = IndexOf(engine().ActiveSceneName());
  if (i < 0) {
    Debug::LogWarning("progress: no entry for scene " + engine().ActiveSceneName());
  } else {
    Levels[static_cast<size_t>(i)].LevelComplete = true;
    Levels[static_cast<size_t>(i)].LevelUnlocked = true;
    if (static_cast<size_t>(i) + 1 < Levels.size()) Levels[static_cast<size_t>(i) + 1].LevelUnlocked = true;
  }
  SaveProgress();
}

void ProgressManager::OnGameOver() {
  ResetProgress();
  if (LivesManager* lives = LivesManager::Instance.Get()) lives->SetLives(InitialMaximumLives, InitialCurrentLives);
}

}  // namespace tz

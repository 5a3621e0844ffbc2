#include "platform/framework/ProgressManager.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "platform/engine/Log.h"
#include "platform/framework/Events.h"
#include "platform/framework/LivesManager.h"

namespace tz {

namespace fs = std::filesystem;
using nlohmann::json;

Ref<ProgressManager> ProgressManager::Instance;
std::string ProgressManager::DataDir;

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
  if (DataDir.empty()) return {};
  return (fs::path(DataDir) / kFileName).string();
}

void ProgressManager::Awake() {
  Instance = this;
  LoadSavedProgress();
  _subscription = EventBus::Subscribe(this, [this](const GameEvent& e) {
    if (e.type == GameEventType::LevelComplete) OnLevelComplete();
    else if (e.type == GameEventType::GameOver) OnGameOver();
  });
}

void ProgressManager::OnDestroy() {
  EventBus::UnsubscribeAll(this);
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
  int maximumLives, currentLives, initialMaximumLives, initialCurrentLives;
};

bool IsInt(const json& j, const char* key) { return j.contains(key) && j[key].is_number_integer(); }

// The whole file or nothing: any missing or mistyped field rejects it.
std::optional<SavedFile> Parse(const json& j, std::string& why) {
  if (!j.is_object()) return why = "not an object", std::nullopt;
  if (!j.contains("levels") || !j["levels"].is_array()) return why = "no level list", std::nullopt;
  for (const char* k : {"maximumLives", "currentLives", "initialMaximumLives", "initialCurrentLives"})
    if (!IsInt(j, k)) return why = std::string("no integer ") + k, std::nullopt;
  SavedFile f;
  f.maximumLives = j["maximumLives"].get<int>();
  f.currentLives = j["currentLives"].get<int>();
  f.initialMaximumLives = j["initialMaximumLives"].get<int>();
  f.initialCurrentLives = j["initialCurrentLives"].get<int>();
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
    f.levels.push_back(std::move(p));
  }
  return f;
}

}  // namespace

void ProgressManager::MoveAside(const std::string& path, const std::string& why) {
  std::string aside = path + ".broken-" + std::to_string(static_cast<long long>(std::time(nullptr)));
  std::error_code ec;
  fs::rename(path, aside, ec);
  if (ec) {
    fs::remove(path, ec);
    Debug::LogError("progress: unreadable save file " + path + " (" + why + "), removed it");
  } else {
    Debug::LogError("progress: unreadable save file " + path + " (" + why + "), moved to " + aside);
  }
}

void ProgressManager::LoadSavedProgress() {
  LivesManager* lives = LivesManager::Instance.Get();
  const std::string path = SavePath();
  std::error_code ec;
  if (path.empty() || !fs::exists(path, ec)) {
    if (lives) {
      InitialMaximumLives = lives->MaximumLives;
      InitialCurrentLives = lives->CurrentLives;
    }
    return;
  }
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  json j = json::parse(ss.str(), nullptr, false);
  if (j.is_discarded()) {
    MoveAside(path, "not JSON");
    if (lives) InitialMaximumLives = lives->MaximumLives, InitialCurrentLives = lives->CurrentLives;
    return;
  }
  std::string why;
  std::optional<SavedFile> f = Parse(j, why);
  if (!f) {
    MoveAside(path, why);
    if (lives) InitialMaximumLives = lives->MaximumLives, InitialCurrentLives = lives->CurrentLives;
    return;
  }
  // Saved entries replace the scene's entries of the same name; others stay.
  for (LevelProgress& saved : f->levels)
    if (LevelProgress* mine = Find(saved.SceneName)) *mine = std::move(saved);
  InitialMaximumLives = f->initialMaximumLives;
  InitialCurrentLives = f->initialCurrentLives;
  if (lives) lives->SetLives(f->maximumLives, f->currentLives);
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
  j["maximumLives"] = lives ? lives->MaximumLives : InitialMaximumLives;
  j["currentLives"] = lives ? lives->CurrentLives : InitialCurrentLives;
  j["initialMaximumLives"] = InitialMaximumLives;
  j["initialCurrentLives"] = InitialCurrentLives;
  const std::string text = j.dump(1);

  std::error_code ec;
  fs::create_directories(DataDir, ec);
  const std::string tmp = path + ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    Debug::LogError("progress: cannot write " + tmp + ": " + std::strerror(errno));
    return;
  }
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      Debug::LogError("progress: write failed on " + tmp + ": " + std::strerror(errno));
      ::close(fd);
      ::unlink(tmp.c_str());
      return;
    }
    done += static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0) Debug::LogWarning("progress: fsync failed on " + tmp);
  ::close(fd);
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    Debug::LogError("progress: cannot replace " + path + ": " + std::strerror(errno));
    ::unlink(tmp.c_str());
    return;
  }
  // Makes the rename itself durable.
  int dfd = ::open(DataDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
}

void ProgressManager::ResetProgress() {
  const std::string path = SavePath();
  if (path.empty()) return;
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

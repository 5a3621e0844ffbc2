#pragma once
// Level progress: complete / unlocked / star flags per level, kept in
// <DataDir>/progress.json together with the lives keeper's lives. Loaded when
// the component is created; written atomically (temporary file, fsync, rename).
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Engine.h"

namespace tz {

class ProgressManager : public Component {
 public:
  struct LevelProgress {
    std::string SceneName;
    bool LevelComplete = false;
    bool LevelUnlocked = false;
    std::vector<bool> CollectedStars = {false, false, false};
  };

  static Ref<ProgressManager> Instance;
  // Directory of the save file (set by the app; tests use a temporary one).
  // Empty: progress lives in memory only.
  static std::string DataDir;
  static constexpr const char* kFileName = "progress.json";

  std::vector<LevelProgress> Levels;  // set by the scene builder before Awake
  int InitialMaximumLives = 1;
  int InitialCurrentLives = 1;

  // "Level 1".."Level <count>", the first one unlocked.
  static std::vector<LevelProgress> DefaultLevels(int count);
  static std::string SavePath();

  void Awake() override;
  void OnDestroy() override;

  virtual void LoadSavedProgress();
  virtual void SaveProgress();
  // Deletes the save file.
  virtual void ResetProgress();

  LevelProgress* Find(std::string_view sceneName);
  int IndexOf(std::string_view sceneName) const;

 protected:
  // LevelComplete: the active scene's entry complete and unlocked, the next unlocked, saved.
  virtual void OnLevelComplete();
  // GameOver: save deleted, the lives keeper's lives back to the initial values.
  virtual void OnGameOver();
  void MoveAside(const std::string& path, const std::string& why);
  int _subscription = 0;
};

}  // namespace tz

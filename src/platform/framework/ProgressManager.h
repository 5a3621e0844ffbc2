#pragma once
// Level progress: complete / unlocked / star flags per level, kept in
// <DataDir>/progress.json together with the lives keeper's lives. Loaded when
// the component is created; written atomically (temporary file, fsync, rename).
// A save that fails (full disk, I/O error) is kept in memory for the rest of
// the run and written by the next save, by the next progress manager, or when
// this one is destroyed (scene change, quit). A player's file is never deleted
// except by a game over: an unreadable one is moved or copied aside.
#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/EngineRef.h"

namespace tz {

class ProgressManager : public Component {
 public:
  struct LevelProgress {
    std::string SceneName;
    bool LevelComplete = false;
    bool LevelUnlocked = false;
    std::vector<bool> CollectedStars = {false, false, false};
  };

  static inline EngineRef<ProgressManager> Instance;
  // Directory of the save file (set by the app; tests use a temporary one).
  // Empty: progress lives in memory only. Kept by the current engine.
  static std::string& DataDir();
  static constexpr const char* kFileName = "progress.json";
  // A save file larger than this is not read (it is moved aside as unreadable).
  static constexpr size_t kMaxFileBytes = 4u << 20;

  // The file calls a save makes; tests replace them to inject I/O errors.
  // Like a file system, they are the process's, not an engine's.
  struct FileOps {
    ssize_t (*write)(int fd, const void* data, size_t size);
    int (*fsync)(int fd);
    int (*rename)(const char* from, const char* to);
  };
  static FileOps Ops;
  static const FileOps kSystemOps;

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
  // Deletes the save file (and any save still waiting to be written).
  virtual void ResetProgress();
  // True while a save of this data dir failed and waits to be written.
  static bool HasUnsaved();

  // Takes the lives keeper's starting lives as this manager's initial lives
  // (unless the save file gave them) and, when the keeper is new, puts the
  // saved lives into it. Called when loading and when a keeper registers.
  void SyncLives();
  // True when `text` is a whole save file this manager would load with every
  // value in range (lives included); otherwise `why` says what is wrong.
  static bool IsValidSave(std::string_view text, std::string& why);

  LevelProgress* Find(std::string_view sceneName);
  int IndexOf(std::string_view sceneName) const;

 protected:
  // LevelComplete: the active scene's entry complete and unlocked, the next unlocked, saved.
  virtual void OnLevelComplete();
  // GameOver: save deleted, the lives keeper's lives back to the initial values.
  virtual void OnGameOver();
  void MoveAside(const std::string& path, const std::string& why);
  // Writes the waiting save, if there is one; true when nothing waits any more.
  static bool RetryUnsaved();

 private:
  bool _fileInitialLives = false;  // the save file gave the initial lives
  bool _hasSavedLives = false;     // the save file gave lives to restore
  int _savedMaximumLives = 0, _savedCurrentLives = 0;
};

}  // namespace tz

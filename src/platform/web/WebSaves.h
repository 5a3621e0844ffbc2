#pragma once
// Saves in the page: the data folder is a file system that lives in memory and
// is copied to IndexedDB (the page's pre-run script mounts it and loads it back
// before the game starts). Watch() notices every commit of the preference store
// and every rewrite of a save file and starts a copy; copies never overlap, and
// a change made during one is copied right after it.
#include <cstdint>
#include <string>

namespace tz {

class PrefStore;

class WebSaves {
 public:
  WebSaves(std::string dir, PrefStore& prefs) : _dir(std::move(dir)), _prefs(prefs) {}

  // Learns what the folder holds now (as loaded back); call before the first tick.
  void Start();
  // Call once per frame after the game ticked.
  void Watch();
  // Commits the preference store and copies everything now (page hidden or closing).
  void Flush();
  // Starts a copy to IndexedDB (or queues one behind a running copy).
  static void Persist();

  // Content signature of every file in the folder (names and bytes).
  static uint64_t FolderSignature(const std::string& dir);

 private:
  std::string _dir;
  PrefStore& _prefs;
  size_t _lastDirty = 0;
  uint64_t _signature = 0;
  int _frame = 0;
};

}  // namespace tz

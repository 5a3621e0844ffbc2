#pragma once
// Preference store: integer and text values under text keys. Reads come from an
// in-memory copy; writes are visible at once and reach disk on Save().
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tz {

class PrefStore {
 public:
  using Value = std::variant<int, std::string>;
  virtual ~PrefStore();

  int GetInt(std::string_view key, int def = 0) const;
  std::string GetString(std::string_view key, std::string_view def = {}) const;
  bool HasKey(std::string_view key) const;
  void SetInt(std::string_view key, int value);
  void SetString(std::string_view key, std::string_view value);
  // Removes a key: it reads as absent at once and is deleted on the next save.
  void DeleteKey(std::string_view key);
  // Commits every change since the last save. Never throws; a failure is logged
  // and the values stay in memory (they are retried on the next save).
  virtual void Save() = 0;
  // Every key with its value, sorted by key.
  std::vector<std::pair<std::string, Value>> List() const;
  // Keys changed since the last successful save.
  size_t DirtyCount() const;

 protected:
  struct Impl;
  PrefStore();
  std::unique_ptr<Impl> _impl;
};

// In-memory store for tests; Save() only clears the dirty set.
class MemoryPrefStore final : public PrefStore {
 public:
  MemoryPrefStore();
  void Save() override;
};

// SQLite-backed store in `<dir>/prefs.sqlite3`.
class SqlitePrefStore final : public PrefStore {
 public:
  // Opens (creating `dir` and the database when missing). A database that
  // opened and failed its checks (full integrity check, not a database, a
  // schema not ours) is renamed aside ("prefs.sqlite3.broken-<time>"), logged,
  // and a fresh one is used, keeping the values that still read whole. A
  // store that cannot be opened for writing (an I/O error, a full disk, a
  // read-only file or folder: SQLite's read-only fallback counts as a
  // failure) is never moved aside: the store works in memory (loading what
  // it can read) and tries to open again on later saves, with back-off, and
  // at destruction. If none of an existing profile could be read, its values
  // win over the session's once it opens.
  explicit SqlitePrefStore(const std::string& dir);
  ~SqlitePrefStore() override;
  // A database found damaged while saving is moved aside and every value held
  // in memory is written to a fresh one.
  void Save() override;
  // True when writes are reaching the database.
  bool Persistent() const;
  // Why values are not reaching the disk (the open or the last save that
  // failed, with the real reason), or empty while they are.
  std::string WhyNotSaving() const;
  // False when a saved profile exists but none of it could be read (the
  // values in memory are then not the player's).
  bool ProfileRead() const;

 private:
  struct Db;
  // Opens the database and merges its values into memory; false when it cannot
  // be written. `first` logs the failure and loads what can be read.
  bool Connect(bool first);
  // Connect() again unless the back-off wait is still running (`force` ignores it).
  bool Reopen(bool force);
  void Commit(bool force);
  // One transaction writing every dirty value; an SQLite result code.
  int Write();
  std::unique_ptr<Db> _db;
};

// Default data directory: $XDG_DATA_HOME/tazu, else ~/.local/share/tazu.
std::string DefaultDataDir();

}  // namespace tz

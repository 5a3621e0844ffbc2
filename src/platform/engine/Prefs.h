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
  // Opens (creating `dir` and the database when missing). A database that cannot
  // be opened or is corrupt is renamed aside ("prefs.sqlite3.broken-<time>"),
  // logged, and a fresh one is used; if even that fails the store works in
  // memory only and logs an error.
  explicit SqlitePrefStore(const std::string& dir);
  ~SqlitePrefStore() override;
  void Save() override;
  // True when writes are reaching the database.
  bool Persistent() const;

 private:
  struct Db;
  std::unique_ptr<Db> _db;
};

// Default data directory: $XDG_DATA_HOME/tazu, else ~/.local/share/tazu.
std::string DefaultDataDir();

}  // namespace tz

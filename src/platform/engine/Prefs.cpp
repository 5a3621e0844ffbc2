#include "platform/engine/Prefs.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <limits>
#include <system_error>
#include <unordered_map>

#include "platform/engine/Log.h"

namespace tz {
namespace fs = std::filesystem;

// ---------------------------------------------------------------------------
// In-memory values

namespace {

struct KeyHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

struct Entry {
  PrefStore::Value value;
  bool dirty = false;
  bool removed = false;  // deleted: reads as absent, and the next save deletes the row
};

using ValueMap = std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>>;

enum Kind : int { kKindInt = 0, kKindText = 1 };

}  // namespace

struct PrefStore::Impl {
  ValueMap values;
  // Nodes of `values` changed since the last save. Map nodes never move and are
  // never erased, so the pointers stay valid across rehashes.
  std::vector<ValueMap::value_type*> dirty;

  Entry& Touch(std::string_view key) {
    auto it = values.find(key);
    if (it == values.end()) it = values.emplace(std::string(key), Entry{}).first;
    if (!it->second.dirty) {
      it->second.dirty = true;
      dirty.push_back(&*it);
    }
    return it->second;
  }

  void ClearDirty() {
    for (auto* node : dirty) node->second.dirty = false;
    dirty.clear();
  }

  // Every value needs writing again (a fresh database replaced a damaged one).
  void MarkAllDirty() {
    for (auto& node : values) {
      if (!node.second.dirty) {
        node.second.dirty = true;
        dirty.push_back(&node);
      }
    }
  }
};

PrefStore::PrefStore() : _impl(std::make_unique<Impl>()) {}
PrefStore::~PrefStore() = default;

int PrefStore::GetInt(std::string_view key, int def) const {
  auto it = _impl->values.find(key);
  if (it == _impl->values.end() || it->second.removed) return def;
  if (const int* v = std::get_if<int>(&it->second.value)) return *v;
  return def;
}

std::string PrefStore::GetString(std::string_view key, std::string_view def) const {
  auto it = _impl->values.find(key);
  if (it != _impl->values.end() && !it->second.removed) {
    if (const std::string* v = std::get_if<std::string>(&it->second.value)) return *v;
  }
  return std::string(def);
}

bool PrefStore::HasKey(std::string_view key) const {
  auto it = _impl->values.find(key);
  return it != _impl->values.end() && !it->second.removed;
}

void PrefStore::DeleteKey(std::string_view key) {
  if (!HasKey(key)) return;
  Entry& e = _impl->Touch(key);
  e.removed = true;
  e.value = 0;
}

void PrefStore::SetInt(std::string_view key, int value) {
  Entry& e = _impl->Touch(key);
  e.removed = false;
  e.value = value;
}

void PrefStore::SetString(std::string_view key, std::string_view value) {
  Entry& e = _impl->Touch(key);
  e.removed = false;
  // Reuse the existing buffer when the key already holds text.
  if (std::string* s = std::get_if<std::string>(&e.value)) {
    s->assign(value);
  } else {
    e.value = std::string(value);
  }
}

std::vector<std::pair<std::string, PrefStore::Value>> PrefStore::List() const {
  std::vector<std::pair<std::string, Value>> out;
  out.reserve(_impl->values.size());
  for (auto& [k, e] : _impl->values)
    if (!e.removed) out.emplace_back(k, e.value);
  std::sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.first < b.first; });
  return out;
}

size_t PrefStore::DirtyCount() const { return _impl->dirty.size(); }

MemoryPrefStore::MemoryPrefStore() = default;

void MemoryPrefStore::Save() { _impl->ClearDirty(); }

// ---------------------------------------------------------------------------
// SQLite store

namespace {

constexpr const char* kFileName = "prefs.sqlite3";
// How long a save waits for another process holding the write lock.
constexpr int kBusyTimeoutMs = 250;
// An identical save error is logged again only after this long.
constexpr auto kErrorRepeatInterval = std::chrono::seconds(60);
// A store that could not be opened is retried on the next save, then after
// waits that double from the first to the last value.
constexpr auto kFirstReopenDelay = std::chrono::seconds(1);
constexpr auto kMaxReopenDelay = std::chrono::seconds(60);

bool IsCorruption(int rc) { return (rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB; }

std::string SqlMessage(sqlite3* db, int rc) {
  std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  if (msg.empty()) msg = sqlite3_errstr(rc);
  return msg;
}

// Why an open attempt failed; decides between starting fresh and giving up.
// A file is Broken only when it opened and its content failed the checks (not
// a database, damaged pages, a schema not ours): an open or an I/O error that
// fails is Unavailable, and the file is left where it is for the next try.
enum class OpenStatus { Ok, Broken, Unavailable };

struct OpenError {
  OpenStatus status = OpenStatus::Ok;
  std::string message;
};

// Errors that describe the content of a file that was read, as opposed to the
// disk, the directory or the system refusing (where moving the file aside
// would lose a healthy profile).
bool IsContentError(int rc) {
  switch (rc & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_ERROR:     // schema that does not match ours
    case SQLITE_MISMATCH:
      return true;
    default:  // SQLITE_CANTOPEN, SQLITE_READONLY, SQLITE_FULL, SQLITE_IOERR, SQLITE_BUSY, ...
      return false;
  }
}

struct Stmt {
  sqlite3_stmt* s = nullptr;
  ~Stmt() { sqlite3_finalize(s); }
};

int Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// Reads every row into `out`. Rows that do not fit our types are logged and
// skipped; the rest of the profile still loads.
int LoadRows(sqlite3* db, const std::string& path, ValueMap& out) {
  Stmt q;
  int rc = sqlite3_prepare_v2(db, "SELECT key, kind, ivalue, svalue FROM prefs", -1, &q.s, nullptr);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(q.s)) == SQLITE_ROW) {
    const unsigned char* key = sqlite3_column_text(q.s, 0);
    if (!key) {
      Debug::LogWarning("prefs: " + path + ": skipping a row without a key");
      continue;
    }
    std::string k(reinterpret_cast<const char*>(key), sqlite3_column_bytes(q.s, 0));
    int kind = sqlite3_column_int(q.s, 1);
    if (kind == kKindInt && sqlite3_column_type(q.s, 2) == SQLITE_INTEGER) {
      sqlite3_int64 v = sqlite3_column_int64(q.s, 2);
      if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
        Debug::LogWarning("prefs: " + path + ": skipping key '" + k + "': integer out of range");
        continue;
      }
      out[k].value = static_cast<int>(v);
    } else if (kind == kKindText && sqlite3_column_type(q.s, 3) != SQLITE_NULL) {
      const unsigned char* s = sqlite3_column_text(q.s, 3);
      out[k].value = std::string(reinterpret_cast<const char*>(s), sqlite3_column_bytes(q.s, 3));
    } else {
      Debug::LogWarning("prefs: " + path + ": skipping key '" + k + "': bad value");
    }
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

}  // namespace

struct SqlitePrefStore::Db {
  std::string dir;
  std::string path;
  sqlite3* conn = nullptr;
  sqlite3_stmt* begin = nullptr;
  sqlite3_stmt* commit = nullptr;
  sqlite3_stmt* rollback = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* remove = nullptr;

  // Why the last Write() failed, read when it failed.
  std::string writeError;
  // Why the store is not saving (open or save failure), empty while it is.
  std::string whyNot;
  // The saved profile exists but could not be read at all when the store
  // was made: the session started without it, so once it opens its values
  // win over the ones in memory.
  bool unread = false;

  // Rate limiting of save errors.
  std::string lastError;
  std::chrono::steady_clock::time_point lastErrorTime{};
  int failedSaves = 0;

  // Reopening a store that could not be opened for writing.
  int failedOpens = 0;
  std::chrono::steady_clock::time_point nextOpen{};
  std::chrono::steady_clock::duration openDelay = kFirstReopenDelay;

  ~Db() { Close(); }

  void Close() {
    for (sqlite3_stmt** s : {&begin, &commit, &rollback, &upsert, &remove}) {
      sqlite3_finalize(*s);
      *s = nullptr;
    }
    // close_v2: statements still alive in a caller finish the close later.
    if (conn) sqlite3_close_v2(conn);  // last connection checkpoints the WAL
    conn = nullptr;
  }

  // Opens and checks the database and loads its rows into `out`. On failure
  // `out` is left untouched; the connection stays open only for a Broken file,
  // so that it can be moved aside before closing (closing deletes the WAL).
  OpenError Open(ValueMap& out) {
    OpenError err;
    // Something else in the way (a directory, a device) is not a profile:
    // it is set aside like a damaged one, without being opened.
    std::error_code ec;
    fs::file_status st = fs::status(path, ec);
    if (!ec && fs::exists(st) && !fs::is_regular_file(st)) {
      err.status = OpenStatus::Broken;
      err.message = "it is not a regular file";
      return err;
    }
    int rc = sqlite3_open_v2(path.c_str(), &conn,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    // `content`: the failing step read the file's content, so a content error
    // there means the file is damaged.
    auto fail = [&](int code, bool content) {
      err.status = content && IsContentError(code) ? OpenStatus::Broken : OpenStatus::Unavailable;
      err.message = SqlMessage(conn, code);
      if (err.status != OpenStatus::Broken) Close();
      return err;
    };
    if (rc != SQLITE_OK) return fail(rc, false);
    sqlite3_extended_result_codes(conn, 0);
    sqlite3_busy_timeout(conn, kBusyTimeoutMs);
    // SQLite opens a file read-only when the system refuses it for writing
    // (permissions, an I/O error): such a store cannot save, so it is a
    // failure to retry, not an open store.
    if (sqlite3_db_readonly(conn, "main") == 1) {
      err.status = OpenStatus::Unavailable;
      err.message = ::access(path.c_str(), W_OK) == 0 || errno == ENOENT
                        ? "the system opened it read-only"
                        : "it is read-only (" + std::string(std::strerror(errno)) + ")";
      Close();
      return err;
    }

    // The check reads the file before anything writes to it. The full check
    // also compares every index with its table: a broken index passes the
    // quick check but makes later writes to its rows fail.
    {
      Stmt check;
      rc = sqlite3_prepare_v2(conn, "PRAGMA integrity_check(1)", -1, &check.s, nullptr);
      if (rc != SQLITE_OK) return fail(rc, true);
      rc = sqlite3_step(check.s);
      if (rc != SQLITE_ROW) return fail(rc, true);
      const unsigned char* first = sqlite3_column_text(check.s, 0);
      std::string verdict = first ? reinterpret_cast<const char*>(first) : "";
      if (verdict != "ok") {
        err.status = OpenStatus::Broken;
        err.message = "integrity check failed: " + verdict;
        return err;
      }
    }
    // WAL with full sync: each commit is on disk when Save() returns, and a
    // kill or power loss mid-commit leaves the previous commit intact.
    {
      Stmt mode;
      rc = sqlite3_prepare_v2(conn, "PRAGMA journal_mode=WAL", -1, &mode.s, nullptr);
      if (rc != SQLITE_OK) return fail(rc, false);
      rc = sqlite3_step(mode.s);
      if (rc != SQLITE_ROW) return fail(rc, false);
      const unsigned char* m = sqlite3_column_text(mode.s, 0);
      if (!m || std::string_view(reinterpret_cast<const char*>(m)) != "wal") {
        Debug::LogWarning("prefs: " + path + ": write-ahead log unavailable, using journal mode " +
                          (m ? reinterpret_cast<const char*>(m) : "?"));
      }
    }
    if ((rc = Exec(conn, "PRAGMA synchronous=FULL")) != SQLITE_OK) return fail(rc, false);
    rc = Exec(conn,
              "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, "
              "ivalue INTEGER, svalue TEXT)");
    if (rc != SQLITE_OK) return fail(rc, true);

    ValueMap loaded;
    if ((rc = LoadRows(conn, path, loaded)) != SQLITE_OK) return fail(rc, true);

    const std::pair<sqlite3_stmt**, const char*> stmts[] = {
        {&begin, "BEGIN IMMEDIATE"},
        {&commit, "COMMIT"},
        {&rollback, "ROLLBACK"},
        {&upsert, "INSERT OR REPLACE INTO prefs(key, kind, ivalue, svalue) VALUES(?1, ?2, ?3, ?4)"},
        {&remove, "DELETE FROM prefs WHERE key = ?1"},
    };
    for (auto& [slot, sql] : stmts) {
      rc = sqlite3_prepare_v3(conn, sql, -1, SQLITE_PREPARE_PERSISTENT, slot, nullptr);
      if (rc != SQLITE_OK) return fail(rc, true);
    }
    out = std::move(loaded);
    return err;
  }

  // Loads whatever a database we cannot write still holds, so a read-only
  // profile keeps its values for this session. False when a file is there
  // but none of it could be read (the session then starts without it).
  bool LoadReadOnly(ValueMap& out) {
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(path, ec))) return true;
    if (!fs::is_regular_file(path, ec)) return false;
    sqlite3* ro = nullptr;
    std::string uri = "file:" + path + "?immutable=1";
    int rc = sqlite3_open_v2(uri.c_str(), &ro, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    if (rc == SQLITE_OK) {
      ValueMap loaded;
      rc = LoadRows(ro, path, loaded);
      if (rc == SQLITE_OK) out = std::move(loaded);
    }
    if (rc != SQLITE_OK) {
      Debug::LogError("prefs: cannot read " + path + " either: " + SqlMessage(ro, rc));
    }
    sqlite3_close(ro);
    return rc == SQLITE_OK;
  }

  // Renames the database and its WAL/shared-memory files out of the way.
  // Returns the new name of the main file, or empty when it could not move.
  std::string MoveAside() {
    std::string base = path + ".broken-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    std::string target = base;
    std::error_code ec;
    for (int n = 2; fs::exists(target, ec) || fs::exists(target + "-wal", ec); ++n) {
      target = base + "-" + std::to_string(n);
    }
    fs::rename(path, target, ec);
    if (ec) return {};
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
      std::error_code e2;
      if (fs::exists(path + suffix, e2)) fs::rename(path + suffix, target + suffix, e2);
      if (e2) fs::remove(path + suffix, e2);
    }
    return target;
  }

  void ReportSaveError(const std::string& message) {
    ++failedSaves;
    whyNot = message;
    auto now = std::chrono::steady_clock::now();
    if (message == lastError && now - lastErrorTime < kErrorRepeatInterval) return;
    lastError = message;
    lastErrorTime = now;
    whyNot = message;
    Debug::LogError("prefs: cannot save to " + path + ": " + message +
                    " (changes kept in memory, will retry)");
  }
};

SqlitePrefStore::SqlitePrefStore(const std::string& dir) : _db(std::make_unique<Db>()) {
  _db->dir = dir.empty() ? std::string(".") : dir;
  _db->path = (fs::path(_db->dir) / kFileName).string();
  if (!Connect(true)) _db->nextOpen = std::chrono::steady_clock::now();
}

bool SqlitePrefStore::Connect(bool first) {
  Db& db = *_db;
  std::error_code ec;
  fs::create_directories(db.dir, ec);
  if (ec) {
    db.whyNot = "cannot create " + db.dir + ": " + ec.message();
    if (first) Debug::LogError("prefs: " + db.whyNot + "; preferences are kept in memory and saving will be retried");
    return false;
  }

  ValueMap loaded;
  ValueMap salvaged;
  bool hasSalvage = false;
  OpenError err = db.Open(loaded);
  if (err.status == OpenStatus::Broken) {
    // Whatever rows still read whole are kept: a damaged index, for one,
    // leaves every row of its table readable.
    hasSalvage = db.conn && LoadRows(db.conn, db.path, salvaged) == SQLITE_OK && !salvaged.empty();
    std::string movedTo = db.MoveAside();
    db.Close();
    if (movedTo.empty()) {
      db.whyNot = db.path + " is unusable (" + err.message + ") and could not be moved aside";
      if (first) {
        Debug::LogError("prefs: " + db.whyNot + "; preferences are kept in memory");
        db.unread = !db.LoadReadOnly(_impl->values);
      }
      return false;
    }
    Debug::LogError("prefs: " + db.path + " is unusable (" + err.message + "); moved it to " + movedTo +
                    (hasSalvage ? " and kept the " + std::to_string(salvaged.size()) + " values it still held"
                                : " and started with default preferences"));
    err = db.Open(loaded);
  }
  if (err.status != OpenStatus::Ok) {
    db.whyNot = "cannot open " + db.path + " for writing (" + err.message + ")";
    if (first) {
      Debug::LogError("prefs: " + db.whyNot + "; preferences are kept in memory and saving will be retried");
      db.unread = !db.LoadReadOnly(_impl->values);
    }
    // Salvaged values stay in memory, unsaved, until a later open succeeds.
    if (hasSalvage) {
      for (auto& [k, e] : salvaged)
        if (_impl->values.find(k) == _impl->values.end()) _impl->Touch(k).value = std::move(e.value);
    }
    return false;
  }
  if (db.unread && !loaded.empty()) {
    // The session began without the saved profile: what it holds is the
    // player's and wins over what this session made from the defaults.
    Debug::Log("prefs: read " + db.path + " at last; its " + std::to_string(loaded.size()) +
               " values replace the defaults this session started from");
    for (auto& [k, e] : loaded) {
      auto it = _impl->values.find(k);
      if (it == _impl->values.end()) {
        _impl->values.emplace(k, std::move(e));
      } else {
        it->second.value = std::move(e.value);
        it->second.removed = false;
      }
    }
  } else {
    // Memory may already hold values (a retried open): those win over the file.
    for (auto& [k, e] : loaded)
      if (_impl->values.find(k) == _impl->values.end()) _impl->values.emplace(k, std::move(e));
  }
  db.unread = false;
  for (auto& [k, e] : salvaged)
    if (_impl->values.find(k) == _impl->values.end()) _impl->Touch(k).value = std::move(e.value);
  db.whyNot.clear();
  return true;
}

bool SqlitePrefStore::Reopen(bool force) {
  Db& db = *_db;
  auto now = std::chrono::steady_clock::now();
  if (!force && now < db.nextOpen) return false;
  if (Connect(false)) {
    Debug::Log("prefs: opened " + db.path + " after " + std::to_string(db.failedOpens + 1) + " failed attempt(s)");
    db.failedOpens = 0;
    db.openDelay = kFirstReopenDelay;
    return true;
  }
  ++db.failedOpens;
  db.nextOpen = now + db.openDelay;
  db.openDelay = std::min<std::chrono::steady_clock::duration>(db.openDelay * 2, kMaxReopenDelay);
  return false;
}

SqlitePrefStore::~SqlitePrefStore() { Commit(true); }

bool SqlitePrefStore::Persistent() const { return _db->conn != nullptr; }

bool SqlitePrefStore::ProfileRead() const { return !_db->unread; }

std::string SqlitePrefStore::WhyNotSaving() const {
  if (_db->conn && _db->whyNot.empty()) return {};
  return _db->whyNot.empty() ? "the store is not open" : _db->whyNot;
}

void SqlitePrefStore::Save() { Commit(false); }

void SqlitePrefStore::Commit(bool force) {
  Db& db = *_db;
  if (_impl->dirty.empty()) return;
  // A store that could not be opened keeps its changes in memory and tries to
  // open again, with back-off (at quit, always).
  if (!db.conn && !Reopen(force)) return;

  int rc = Write();
  if (IsCorruption(rc)) {
    // The file broke under us: set it aside and write everything we hold into a fresh one.
    std::string message = db.writeError;
    std::string movedTo = db.MoveAside();
    db.Close();
    if (movedTo.empty()) {
      db.ReportSaveError(message + "; the damaged file could not be moved aside");
      db.nextOpen = std::chrono::steady_clock::now();
      return;
    }
    Debug::LogError("prefs: " + db.path + " is damaged (" + message + "); moved it to " + movedTo +
                    "; writing a fresh store from memory");
    _impl->MarkAllDirty();
    db.nextOpen = std::chrono::steady_clock::now();
    if (!Reopen(true)) return;
    rc = Write();
  }
  if (rc != SQLITE_OK) {
    db.ReportSaveError(db.writeError);
    // A connection that cannot write (the file went read-only, an I/O error)
    // is closed and opened afresh with back-off, not retried as it is; one
    // that waits for another writer keeps trying as it is.
    const int primary = rc & 0xff;
    if (primary == SQLITE_READONLY || primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN ||
        primary == SQLITE_PERM) {
      db.Close();
      db.nextOpen = std::chrono::steady_clock::now() + db.openDelay;
    }
    return;
  }
  _impl->ClearDirty();
  db.whyNot.clear();
  if (db.failedSaves > 0) {
    Debug::Log("prefs: saved to " + db.path + " after " + std::to_string(db.failedSaves) +
               " failed attempt(s)");
    db.failedSaves = 0;
    db.lastError.clear();
  }
}

int SqlitePrefStore::Write() {
  Db& db = *_db;
  auto fail = [&](int rc) {
    // The reason, read before the resets and the rollback clear it.
    db.writeError = SqlMessage(db.conn, rc);
    sqlite3_reset(db.upsert);
    sqlite3_reset(db.remove);
    sqlite3_reset(db.commit);
    sqlite3_reset(db.begin);
    if (!sqlite3_get_autocommit(db.conn)) {
      sqlite3_step(db.rollback);
      sqlite3_reset(db.rollback);
    }
    return rc;
  };

  int rc = sqlite3_step(db.begin);
  sqlite3_reset(db.begin);
  if (rc != SQLITE_DONE) return fail(rc);

  for (auto* node : _impl->dirty) {
    const std::string& key = node->first;
    if (node->second.removed) {
      sqlite3_bind_text(db.remove, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
      rc = sqlite3_step(db.remove);
      sqlite3_reset(db.remove);
      sqlite3_clear_bindings(db.remove);
      if (rc != SQLITE_DONE) return fail(rc);
      continue;
    }
    sqlite3_stmt* s = db.upsert;
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (const int* i = std::get_if<int>(&node->second.value)) {
      sqlite3_bind_int(s, 2, kKindInt);
      sqlite3_bind_int(s, 3, *i);
      sqlite3_bind_null(s, 4);
    } else {
      const std::string& text = std::get<std::string>(node->second.value);
      sqlite3_bind_int(s, 2, kKindText);
      sqlite3_bind_null(s, 3);
      sqlite3_bind_text(s, 4, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    }
    rc = sqlite3_step(s);
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    if (rc != SQLITE_DONE) return fail(rc);
  }

  rc = sqlite3_step(db.commit);
  sqlite3_reset(db.commit);
  if (rc != SQLITE_DONE) return fail(rc);
  return SQLITE_OK;
}

std::string DefaultDataDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg) return (fs::path(xdg) / "tazu").string();
  const char* home = std::getenv("HOME");
  std::string base;
  if (home && *home) {
    base = home;
  } else if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) {
    base = pw->pw_dir;
  } else {
    base = ".";
  }
  return (fs::path(base) / ".local" / "share" / "tazu").string();
}

}  // namespace tz

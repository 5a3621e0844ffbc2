/*
 * Exercises the preference stores: typed values in memory first, then what the SQLite store keeps
 * on disk through reopening, damaged files, unwritable directories, injected I/O faults and killed
 * processes. Most SQLite tests seed a profile in an inner scope, whose end runs the destructor and
 * so the last save, then damage the file or set a fault hook, open the store again under a log
 * capture, and finally reopen it to see what reached the disk. The order of those scopes matters,
 * because a store still open would hold unsaved changes. The FaultVfs is declared before the
 * stores it disturbs, so it also outlives them.
 */
#include "platform/engine/Prefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Log.h"
#include "../FaultVfs.h"
#include "../PrefsFixtures.h"

namespace fs = std::filesystem;

namespace {

// A fresh directory per test, removed afterwards (permissions restored first).
class PrefsDirTest : public ::testing::Test {
 protected:
  // A fatal assertion here makes gtest skip the test body, so no test runs without its directory.
  void SetUp() override {
    std::string tmpl = ::testing::TempDir() + "tazu_prefs_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr) << "mkdtemp: " << errno;
    _dir = tmpl;
  }
  void TearDown() override {
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(_dir, ec); it != fs::recursive_directory_iterator();
         it.increment(ec)) {
      if (it->is_directory(ec)) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
    // The recursive walk visits only what lies below _dir, so the directory itself needs its own
    // call. Without write permission on a directory, its entries cannot be removed.
    fs::permissions(_dir, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(_dir, ec);
  }
  std::string Db() const { return _dir + "/prefs.sqlite3"; }

  std::vector<std::string> BrokenFiles() const {
    std::vector<std::string> out;
    for (auto& e : fs::directory_iterator(_dir)) {
      std::string name = e.path().filename().string();
      if (name.rfind("prefs.sqlite3.broken-", 0) == 0) out.push_back(e.path().string());
    }
    // Directory iteration has no fixed order. Sorting lets two lists be compared directly and puts
    // a moved database first, because a name sorts before the same name with a suffix.
    std::sort(out.begin(), out.end());
    return out;
  }

  std::string _dir;
};

// Returns "ok" for a sound database, the first problem SQLite reports for a damaged one, or the
// reason the check could not run. Opening read-only without the create flag means a missing file
// gives "cannot open" and is not created empty.
std::string IntegrityCheck(const std::string& path) {
  sqlite3* db = nullptr;
  std::string verdict = "cannot open";
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW) {
      // The text belongs to the statement and is gone after finalize, so it is copied into the
      // string here.
      verdict = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    } else {
      verdict = sqlite3_errmsg(db);
    }
    sqlite3_finalize(s);
  }
  // SQLite can hand back a handle even when opening fails, so the close stands outside the success
  // branch; closing null does nothing.
  sqlite3_close(db);
  return verdict;
}

// Only lines that begin with the prefix count, so a warning that merely mentions an error does
// not.
bool HasErrorLine(const tz::LogCapture& log) {
  for (auto& l : log.Lines())
    if (l.rfind("error: ", 0) == 0) return true;
  return false;
}

// ---------------------------------------------------------------------------
// Values in memory (same behaviour for both stores)

TEST(PrefStoreValues, ReadsWritesAndTypes) {
  tz::MemoryPrefStore p;
  EXPECT_EQ(p.GetInt("missing"), 0);
  EXPECT_EQ(p.GetInt("missing", -7), -7);
  EXPECT_EQ(p.GetString("missing", "dflt"), "dflt");
  EXPECT_FALSE(p.HasKey("missing"));

  p.SetInt("volume", 80);
  p.SetInt("Volume", 3);  // keys are case-sensitive
  // The explicit length keeps the zero byte and what follows it; built from the bare literal, the
  // string would stop after "Ta".
  p.SetString("name", std::string("Ta\0zu", 5));
  p.SetInt("min", std::numeric_limits<int>::min());
  EXPECT_EQ(p.GetInt("volume"), 80);
  EXPECT_EQ(p.GetInt("Volume"), 3);
  EXPECT_EQ(p.GetString("name"), std::string("Ta\0zu", 5));
  EXPECT_EQ(p.GetInt("min"), std::numeric_limits<int>::min());

  // Read with the other type: the caller's default.
  EXPECT_EQ(p.GetString("volume", "d"), "d");
  EXPECT_EQ(p.GetInt("name", 42), 42);

  // Last write wins, also across types.
  p.SetInt("volume", 81);
  EXPECT_EQ(p.GetInt("volume"), 81);
  p.SetString("volume", "loud");
  EXPECT_EQ(p.GetString("volume"), "loud");
  EXPECT_EQ(p.GetInt("volume", -1), -1);
  p.SetInt("volume", 5);
  EXPECT_EQ(p.GetInt("volume"), 5);
  EXPECT_EQ(p.GetString("volume", "x"), "x");
}

TEST(PrefStoreValues, DirtyTrackingAndSortedList) {
  tz::MemoryPrefStore p;
  p.SetInt("b", 1);
  p.SetInt("b", 2);
  p.SetString("a", "x");
  p.SetInt("C", 3);
  EXPECT_EQ(p.DirtyCount(), 3u);  // a key written twice is one change
  p.Save();
  EXPECT_EQ(p.DirtyCount(), 0u);
  p.SetInt("b", 9);
  EXPECT_EQ(p.DirtyCount(), 1u);

  auto list = p.List();
  ASSERT_EQ(list.size(), 3u);
  // The order is by byte value, so the uppercase "C" comes before both lowercase keys.
  EXPECT_EQ(list[0].first, "C");
  EXPECT_EQ(list[1].first, "a");
  EXPECT_EQ(list[2].first, "b");
  EXPECT_EQ(std::get<std::string>(list[1].second), "x");
  EXPECT_EQ(std::get<int>(list[2].second), 9);
}

// ---------------------------------------------------------------------------
// SQLite persistence

TEST_F(PrefsDirTest, ValuesSurviveReopenWithTypes) {
  std::string nested = _dir + "/a/b/c";  // created recursively
  {
    tz::LogCapture log;
    tz::SqlitePrefStore p(nested);
    EXPECT_TRUE(p.Persistent());
    EXPECT_FALSE(HasErrorLine(log));
    p.SetInt("coins", 1234);
    p.SetInt("neg", -5);
    p.SetString("lang", "ja");
    p.SetString("empty", "");
    p.SetString("kind", "text first");
    p.Save();
    // Written after the last explicit Save, so only the destructor at the end of this scope can
    // bring it to disk.
    p.SetInt("kind", 7);  // type change, saved by the destructor
  }
  tz::SqlitePrefStore p(nested);
  EXPECT_EQ(p.DirtyCount(), 0u);
  EXPECT_EQ(p.GetInt("coins"), 1234);
  EXPECT_EQ(p.GetInt("neg"), -5);
  EXPECT_EQ(p.GetString("lang"), "ja");
  EXPECT_TRUE(p.HasKey("empty"));
  EXPECT_EQ(p.GetString("empty", "d"), "");
  EXPECT_EQ(p.GetInt("kind"), 7);
  EXPECT_EQ(p.GetString("kind", "d"), "d");
  // coins, neg, lang, empty and kind make five: the type change must replace the old entry and not
  // leave a text and an int side by side.
  EXPECT_EQ(p.List().size(), 5u);
}

// A deleted key reads as absent at once, stays deleted after a reopen, and
// a later write brings it back.
TEST_F(PrefsDirTest, DeletedKeysAreGoneAfterReopen) {
  {
    tz::SqlitePrefStore p(_dir);
    p.SetInt("Coins", 50);
    p.SetString("arma", "ogreaxe");
    p.SetInt("again", 1);
    p.Save();
    p.DeleteKey("Coins");
    p.DeleteKey("arma");
    p.DeleteKey("again");
    // Deleting a key that was never set must do no harm, neither now nor in the save below.
    p.DeleteKey("never-there");
    EXPECT_FALSE(p.HasKey("Coins"));
    EXPECT_EQ(p.GetInt("Coins", 7), 7);
    EXPECT_EQ(p.GetString("arma", "wooden"), "wooden");
    EXPECT_TRUE(p.List().empty());
    // The delete of this key has not been saved yet, so the next save has to settle a delete and a
    // write of the same key, and the later write must win.
    p.SetInt("again", 2);
    p.Save();
    EXPECT_EQ(p.DirtyCount(), 0u);
  }
  tz::SqlitePrefStore p(_dir);
  EXPECT_FALSE(p.HasKey("Coins"));
  EXPECT_FALSE(p.HasKey("arma"));
  EXPECT_EQ(p.GetInt("again"), 2);
  ASSERT_EQ(p.List().size(), 1u);
}

TEST_F(PrefsDirTest, UnsavedWritesReachDiskOnlyOnSaveOrDestruction) {
  {
    tz::SqlitePrefStore writer(_dir);
    writer.SetInt("saved", 1);
    writer.Save();
    writer.SetInt("saved", 2);
    writer.SetInt("pending", 3);
    EXPECT_EQ(writer.GetInt("pending"), 3);  // visible to reads at once
    {
      // A second store on the same directory while the writer is still open sees what was saved,
      // 1, and not the writer's pending 2.
      tz::SqlitePrefStore reader(_dir);
      EXPECT_EQ(reader.GetInt("saved"), 1);
      EXPECT_FALSE(reader.HasKey("pending"));
    }
    writer.Save();
    {
      tz::SqlitePrefStore reader(_dir);
      EXPECT_EQ(reader.GetInt("saved"), 2);
      EXPECT_EQ(reader.GetInt("pending"), 3);
    }
    // No Save follows; the writer's destructor at the end of the scope has to write this one.
    writer.SetString("at_exit", "bye");
  }
  tz::SqlitePrefStore p(_dir);
  EXPECT_EQ(p.GetString("at_exit"), "bye");
}

TEST_F(PrefsDirTest, BadRowsAreSkippedOthersLoad) {
  { tz::SqlitePrefStore p(_dir); p.SetInt("good", 1); }
  // The rows fill key, kind, int and text, where kind 0 uses the int and kind 1 the text. Each of
  // the first five breaks one rule: a number too large for int, an unknown kind, a missing int, a
  // missing text and a missing key. The last is well formed and must still load after them.
  RawExec(Db(),
          "INSERT INTO prefs VALUES('huge', 0, 99999999999, NULL);"
          "INSERT INTO prefs VALUES('oddkind', 9, 1, 'x');"
          "INSERT INTO prefs VALUES('nullint', 0, NULL, NULL);"
          "INSERT INTO prefs VALUES('nulltext', 1, NULL, NULL);"
          "INSERT INTO prefs VALUES(NULL, 0, 1, NULL);"
          "INSERT INTO prefs VALUES('txt', 1, NULL, 'ok');");
  tz::LogCapture log;
  tz::SqlitePrefStore p(_dir);
  EXPECT_TRUE(p.Persistent());
  EXPECT_EQ(p.GetInt("good"), 1);
  EXPECT_EQ(p.GetString("txt"), "ok");
  // The row without a key is not in this list because there is no name to look up; it only must
  // not stop the others from loading.
  for (const char* k : {"huge", "oddkind", "nullint", "nulltext"}) {
    EXPECT_FALSE(p.HasKey(k)) << k;
    EXPECT_TRUE(log.Contains(std::string("'") + k + "'")) << k;
  }
  // Bad rows in a sound file are no reason to move the whole file aside.
  EXPECT_TRUE(BrokenFiles().empty());
}

// Another process holding the write lock makes saves fail: the error is logged
// once, not per attempt, the change stays dirty and goes out on the next save.
TEST_F(PrefsDirTest, FailedSaveKeepsChangesAndLogsOnce) {
  tz::SqlitePrefStore p(_dir);
  p.SetInt("x", 1);
  p.Save();

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(Db().c_str(), &other), SQLITE_OK);
  // BEGIN IMMEDIATE takes the write lock at once and not at the first write, so it is already held
  // when the saves below run.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

  tz::LogCapture log;
  p.SetInt("x", 2);
  p.Save();
  p.Save();
  p.Save();
  EXPECT_EQ(p.DirtyCount(), 1u);
  EXPECT_EQ(p.GetInt("x"), 2);
  int errors = 0;
  // The comparison adds 1 for each line that starts with the message and 0 for the others.
  for (auto& l : log.Lines()) errors += l.rfind("error: prefs: cannot save", 0) == 0;
  EXPECT_EQ(errors, 1);

  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  p.Save();
  EXPECT_EQ(p.DirtyCount(), 0u);
  tz::SqlitePrefStore reread(_dir);
  EXPECT_EQ(reread.GetInt("x"), 2);
}

// ---------------------------------------------------------------------------
// Damaged databases are moved aside and replaced

struct CorruptCase {
  const char* name;
  // Runs before the store under test is opened. It gets the directory for cases that first build a
  // real store and the database path for those that write the file directly.
  void (*damage)(const std::string& dir, const std::string& db);
};
// gtest finds this by argument-dependent lookup and prints the case name in failures instead of
// the raw bytes of the struct. It must stay in the same namespace as the type.
void PrintTo(const CorruptCase& c, std::ostream* os) { *os << c.name; }

// Writes n bytes at offset `at`. The default mode empties the file first, while passing only
// std::ios::binary leaves the bytes outside the range as they were. The fixed seed makes the
// damage the same on every run.
void WriteRandom(const std::string& path, size_t n, std::ios::openmode mode = std::ios::trunc,
                 std::streamoff at = 0) {
  std::mt19937 rng(1234);
  std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary | mode);
  // Opening for both reading and writing without truncation fails when the file does not exist;
  // this second attempt creates it.
  if (!f) f.open(path, std::ios::out | std::ios::binary);
  f.seekp(at);
  for (size_t i = 0; i < n; ++i) f.put(static_cast<char>(rng() & 0xff));
}

const CorruptCase kCorruptCases[] = {
    {"RandomBytes",
     [](const std::string&, const std::string& db) {
       WriteRandom(db, 8192);
       WriteRandom(db + "-wal", 4096);
     }},
    {"DamagedPages",
     [](const std::string& dir, const std::string& db) {
       {
         tz::SqlitePrefStore p(dir);
         // 400 values of 200 bytes are 80,000 bytes, well past offset 32,768 where the overwrite
         // below ends (8,192 + 24,576). The random bytes therefore replace stored pages and are
         // not just appended to a short file.
         for (int i = 0; i < 400; ++i) p.SetString("key" + std::to_string(i), std::string(200, 'v'));
       }
       // Keep the header and schema page, trash the table's pages.
       WriteRandom(db, 4096 * 6, std::ios::binary, 4096 * 2);
     }},
    {"ForeignSchema",
     [](const std::string&, const std::string& db) {
       // A sound SQLite file whose prefs table has other columns: nothing is corrupt, yet the
       // store cannot use it.
       RawExec(db, "CREATE TABLE prefs(name TEXT, blob BLOB); INSERT INTO prefs VALUES('a', x'00');");
     }},
    {"DirectoryInTheWay",
     [](const std::string&, const std::string& db) { fs::create_directory(db); }},
};

class PrefsCorruptTest : public PrefsDirTest, public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(PrefsCorruptTest, MovedAsideLoggedAndReplaced) {
  GetParam().damage(_dir, Db());
  // Must be read before the store opens, since opening is what moves the files away.
  bool hadWal = fs::exists(Db() + "-wal");
  std::vector<std::string> broken;
  {
    tz::LogCapture log;
    tz::SqlitePrefStore p(_dir);
    broken = BrokenFiles();
    ASSERT_FALSE(broken.empty());
    const std::string& moved = broken[0];  // sorts before its -shm/-wal
    if (hadWal) {
      EXPECT_TRUE(fs::exists(moved + "-wal"));
    }
    // Every further file must be a companion of the first, so a single open moves aside one
    // database and not several.
    for (size_t i = 1; i < broken.size(); ++i) {
      EXPECT_TRUE(broken[i] == moved + "-wal" || broken[i] == moved + "-shm") << broken[i];
    }

    bool logged = false;
    for (auto& l : log.Lines()) {
      // The space after the path matters. The moved file's name starts with the database path and
      // goes on with ".broken-", so without the space a line naming only the moved file would pass
      // for both.
      logged |= l.rfind("error: ", 0) == 0 && l.find(Db() + " ") != std::string::npos &&
                l.find(moved) != std::string::npos;
    }
    EXPECT_TRUE(logged) << "no error line names " << Db() << " and " << moved;

    EXPECT_TRUE(p.Persistent());
    EXPECT_TRUE(p.List().empty());
    p.SetInt("fresh", 5);
    p.Save();
  }
  tz::LogCapture log;
  tz::SqlitePrefStore p(_dir);
  EXPECT_FALSE(HasErrorLine(log));
  EXPECT_EQ(p.GetInt("fresh"), 5);
  // The same list as before means that the second open found the replacement sound and moved
  // nothing.
  EXPECT_EQ(BrokenFiles(), broken);
}

// The generator turns each case name into part of the test name, so the names must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Prefs, PrefsCorruptTest, ::testing::ValuesIn(kCorruptCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Nowhere to write: the store keeps working in memory

struct UnwritableCase {
  const char* name;
  bool needsNonRoot;  // permission bits do not stop root
  // True when prepare leaves a readable profile behind; the test then expects its values even
  // though nothing can be written.
  bool hasSavedValues;
  // Prepares `base` and returns the directory to open the store in.
  std::string (*prepare)(const std::string& base);
};
void PrintTo(const UnwritableCase& c, std::ostream* os) { *os << c.name; }

const UnwritableCase kUnwritableCases[] = {
    {"FileInThePath", false, false,
     [](const std::string& base) {
       // The returned path runs through a regular file, so no directory can be created there, not
       // even by root. That is why this case needs no user check.
       std::ofstream(base + "/file") << "x";
       return base + "/file/tazu";
     }},
    {"ReadOnlyDir", true, false,
     [](const std::string& base) {
       fs::create_directory(base + "/ro");
       // Mode 0555 lets the directory be listed and entered but lets nothing be created in it.
       chmod((base + "/ro").c_str(), 0555);
       return base + "/ro";
     }},
    {"ReadOnlyParent", true, false,
     [](const std::string& base) {
       fs::create_directory(base + "/ro");
       chmod((base + "/ro").c_str(), 0555);
       // Here the store's own directory does not exist yet and cannot be created under the
       // read-only parent.
       return base + "/ro/sub";
     }},
    {"ReadOnlyDirWithProfile", true, true,
     [](const std::string& base) {
       {
         tz::SqlitePrefStore p(base + "/ro");
         p.SetInt("saved", 11);
       }
       // Done only after the scope above has closed the store, so that the value 11 is already on
       // disk when write permission goes away.
       chmod((base + "/ro").c_str(), 0555);
       return base + "/ro";
     }},
};

class PrefsUnwritableTest : public PrefsDirTest, public ::testing::WithParamInterface<UnwritableCase> {};

TEST_P(PrefsUnwritableTest, LogsOnceAndKeepsValuesInMemory) {
  // The skip comes before prepare, because for root the directories would stay writable and the
  // expectations below would not hold.
  if (GetParam().needsNonRoot && geteuid() == 0) GTEST_SKIP() << "root ignores permission bits";
  std::string dir = GetParam().prepare(_dir);

  tz::LogCapture log;
  tz::SqlitePrefStore p(dir);
  EXPECT_FALSE(p.Persistent());
  EXPECT_TRUE(HasErrorLine(log));
  EXPECT_TRUE(BrokenFiles().empty());
  if (GetParam().hasSavedValues) {
    EXPECT_EQ(p.GetInt("saved"), 11);
  }

  // Counted after opening, so the error logged there is not mixed up with what the five saves
  // might add.
  size_t lines = log.Lines().size();
  p.SetInt("volume", 40);
  p.SetString("name", "tazu");
  for (int i = 0; i < 5; ++i) p.Save();
  EXPECT_EQ(log.Lines().size(), lines);  // no error per save
  EXPECT_EQ(p.GetInt("volume"), 40);
  EXPECT_EQ(p.GetString("name"), "tazu");
  // The two writes stay counted as changes, since no save could store them.
  EXPECT_EQ(p.DirtyCount(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Prefs, PrefsUnwritableTest, ::testing::ValuesIn(kUnwritableCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Damage that the quick check misses, and I/O errors

std::string QuickCheck(const std::string& path) {
  sqlite3* db = nullptr;
  std::string verdict = "cannot open";
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
      verdict = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    sqlite3_finalize(s);
  }
  sqlite3_close(db);
  return verdict;
}

TEST_F(PrefsDirTest, BrokenIndexIsFoundAtOpenAndTheValuesKept) {
  {
    tz::SqlitePrefStore p(_dir);
    p.SetInt("Coins", 120);
    p.SetString("armadura", "silver");
    for (int i = 0; i < 30; ++i) p.SetInt("k" + std::to_string(i), i);
  }
  BreakIndex(Db());
  // Both assertions guard the premise: the damage must be of the kind that the quick check misses
  // and the full check finds. Otherwise the test would prove nothing.
  ASSERT_EQ(QuickCheck(Db()), "ok");
  ASSERT_NE(IntegrityCheck(Db()), "ok");
  {
    tz::LogCapture log;
    tz::SqlitePrefStore p(_dir);
    EXPECT_TRUE(p.Persistent());
    EXPECT_FALSE(BrokenFiles().empty());
    // Coins, armadura and the keys k0 to k29 make 32.
    EXPECT_TRUE(log.Contains("kept the 32 values"));
    EXPECT_EQ(p.GetInt("Coins"), 120);
    EXPECT_EQ(p.GetString("armadura"), "silver");
    p.SetInt("Coins", 500);
    p.Save();
    EXPECT_EQ(p.DirtyCount(), 0u);
  }
  // The store is closed by now, so this looks at the rebuilt file under the original name.
  EXPECT_EQ(IntegrityCheck(Db()), "ok");
  tz::LogCapture log;
  tz::SqlitePrefStore p(_dir);
  EXPECT_FALSE(HasErrorLine(log));
  EXPECT_EQ(p.GetInt("Coins"), 500);
  EXPECT_EQ(p.GetInt("k29"), 29);
  EXPECT_EQ(p.GetString("armadura"), "silver");
}

// Pages of the open file go bad after the open check (the disk, another
// program): the save that meets them moves the file aside and writes a fresh
// store from memory, and later saves go on normally.
TEST_F(PrefsDirTest, DamageFoundWhileSavingIsMovedAsideAndRewrittenFromMemory) {
  {
    tz::SqlitePrefStore p(_dir);
    // 300 values of 60 bytes are at least 18,000 bytes, so the table reaches well beyond the first
    // 4,096, where the hook below starts to report damage.
    for (int i = 0; i < 300; ++i) p.SetString("k" + std::to_string(i), std::string(60, 'v'));
  }
  FaultVfs vfs;
  tz::SqlitePrefStore p(_dir);
  ASSERT_TRUE(p.Persistent());
  // The hook below fails only ids under this bound, which stands for the files opened so far. The
  // fresh store gets the same path but a later id, so its reads succeed.
  int damagedBelow = vfs.opened + 1;
  // Another writer changes the file, so the store must read its pages again.
  RawExec(Db(), "INSERT OR REPLACE INTO prefs VALUES('other', 0, 1, NULL); PRAGMA wal_checkpoint(TRUNCATE);");
  vfs.hook = [&](const FaultVfs::Call& c) {
    // The checkpoint above moved the logged changes into the main file, so the pages the store has
    // to read again come from there and matching this path is enough.
    bool mainFile = c.path == Db();
    // Offsets below 4,096 stay readable, so the header is intact and the trouble shows up only
    // once the save reaches the pages behind it.
    return c.op == FaultVfs::Op::Read && mainFile && c.fileId < damagedBelow && c.offset >= 4096 ? SQLITE_CORRUPT
                                                                                                 : SQLITE_OK;
  };
  tz::LogCapture log;
  p.SetString("k5", "changed");
  p.SetInt("Coins", 500);
  p.Save();
  EXPECT_EQ(p.DirtyCount(), 0u);
  EXPECT_TRUE(p.Persistent());
  EXPECT_FALSE(BrokenFiles().empty());
  EXPECT_TRUE(log.Contains("writing a fresh store from memory")) << (log.Lines().empty() ? "" : log.Lines().back());
  p.SetInt("after", 1);
  p.Save();
  EXPECT_EQ(p.DirtyCount(), 0u);
  vfs.hook = nullptr;

  tz::SqlitePrefStore reread(_dir);
  EXPECT_EQ(reread.GetInt("Coins"), 500);
  EXPECT_EQ(reread.GetString("k5"), "changed");
  // This key was not touched in the damaged session, so finding it shows that the fresh store was
  // written from all values in memory and not only from the changed ones.
  EXPECT_EQ(reread.GetString("k299"), std::string(60, 'v'));
  EXPECT_EQ(reread.GetInt("after"), 1);
  EXPECT_EQ(IntegrityCheck(Db()), "ok");
}

struct OpenFaultCase {
  const char* name;
  bool existing;  // a saved profile is already there
  FaultVfs::Op op;
  // The SQLite result code that the hook returns for the failing operation.
  int code;
};
void PrintTo(const OpenFaultCase& c, std::ostream* os) { *os << c.name; }

const OpenFaultCase kOpenFaults[] = {
    {"NewStoreDiskFull", false, FaultVfs::Op::Write, SQLITE_FULL},
    {"NewStoreWriteIoError", false, FaultVfs::Op::Write, SQLITE_IOERR_WRITE},
    {"SharedMemoryIoError", true, FaultVfs::Op::ShmMap, SQLITE_IOERR_SHMMAP},
};

class PrefsOpenFaultTest : public PrefsDirTest, public ::testing::WithParamInterface<OpenFaultCase> {};

// One I/O error while the store opens: the session goes on in memory and the
// next save opens the store again and writes everything.
TEST_P(PrefsOpenFaultTest, NextSaveOpensAgainAndWrites) {
  const OpenFaultCase& fc = GetParam();
  if (fc.existing) {
    tz::SqlitePrefStore p(_dir);
    p.SetInt("Coins", 7);
    p.SetString("name", "kept");
  }
  // Created after the seeding scope, so the saved profile is written without any fault.
  FaultVfs vfs;
  int failures = 0;
  vfs.hook = [&](const FaultVfs::Call& c) {
    // Only the first matching operation fails; all later ones go through, which lets the retry
    // succeed.
    if (c.op != fc.op || failures > 0) return SQLITE_OK;
    ++failures;
    return fc.code;
  };
  {
    tz::LogCapture log;
    tz::SqlitePrefStore p(_dir);
    // Makes sure that the fault was really met during the open; without it the checks below would
    // say nothing about recovery.
    ASSERT_EQ(failures, 1);
    EXPECT_FALSE(p.Persistent());
    EXPECT_TRUE(HasErrorLine(log));
    if (fc.existing) {
      EXPECT_EQ(p.GetInt("Coins"), 7);
    }
    // With a saved profile this gives 7 + 10 = 17, and with a new store 0 + 10 = 10. The reopen at
    // the end expects these two numbers.
    p.SetInt("Coins", p.GetInt("Coins") + 10);
    p.Save();
    EXPECT_TRUE(p.Persistent());
    EXPECT_EQ(p.DirtyCount(), 0u);
    EXPECT_TRUE(BrokenFiles().empty());
  }
  vfs.hook = nullptr;
  tz::SqlitePrefStore p(_dir);
  EXPECT_EQ(p.GetInt("Coins"), fc.existing ? 17 : 10);
  if (fc.existing) {
    EXPECT_EQ(p.GetString("name"), "kept");
  }
}

INSTANTIATE_TEST_SUITE_P(Prefs, PrefsOpenFaultTest, ::testing::ValuesIn(kOpenFaults),
                         [](const auto& info) { return std::string(info.param.name); });

// Faults while a saved profile opens: none of them moves the healthy file
// aside, none leaves a store that looks open but cannot save, and the first
// save after the fault is gone writes the session's change over the profile.
struct OpenTroubleCase {
  const char* name;
  // Counts down in the hook. Opens of other files, such as the write-ahead log, neither fail nor
  // use up a failure.
  int failures;  // opens of the main file that go wrong
  int code;      // how (FaultVfs::kReadOnly: the system's read-only fallback)
};
void PrintTo(const OpenTroubleCase& c, std::ostream* os) { *os << c.name; }

const OpenTroubleCase kOpenTrouble[] = {
    {"ReadOnlyFallbackOnce", 1, FaultVfs::kReadOnly},
    {"ReadOnlyFallbackTwice", 2, FaultVfs::kReadOnly},
    {"CannotOpenTwice", 2, SQLITE_CANTOPEN},
    {"IoErrorTwice", 2, SQLITE_IOERR},
    {"PermissionTwice", 2, SQLITE_PERM},
};

class PrefsOpenTroubleTest : public PrefsDirTest, public ::testing::WithParamInterface<OpenTroubleCase> {};

TEST_P(PrefsOpenTroubleTest, NeverMovesAHealthyProfileAsideAndSavesOnceItOpens) {
  const OpenTroubleCase& tc = GetParam();
  {
    tz::SqlitePrefStore p(_dir);
    p.SetInt("Coins", 900);
    p.SetString("armadura", "knight");
  }
  FaultVfs vfs;
  bool readAtStart = false;
  int left = tc.failures;
  vfs.hook = [&](const FaultVfs::Call& c) {
    // Once the count reaches zero, later opens of the main file succeed even while the hook is
    // still set.
    if (c.op != FaultVfs::Op::Open || c.path != Db() || left == 0) return SQLITE_OK;
    --left;
    return tc.code;
  };
  {
    tz::LogCapture log;
    tz::SqlitePrefStore p(_dir);
    EXPECT_FALSE(p.Persistent()) << "a store that cannot write counts as open";
    EXPECT_FALSE(p.WhyNotSaving().empty());
    EXPECT_TRUE(BrokenFiles().empty()) << "a healthy profile was moved aside";
    // "not an error" is SQLite's text for a success code. Finding it in a line would mean that the
    // real reason was lost before it was logged.
    for (auto& l : log.Lines()) EXPECT_EQ(l.find("not an error"), std::string::npos) << l;
    // Read back read-only when the fault allowed it; else the session starts without it.
    readAtStart = p.GetInt("Coins", -1) == 900;
    // If the profile was readable this makes 900 + 200 = 1100, which the save must store. If it
    // was not, it makes 0 + 200 = 200, and the saved 900 must win over it.
    p.SetInt("Coins", p.GetInt("Coins", 0) + 200);
    p.SetInt("session", 1);
    // The fault ends before the save, so the retry finds a file that opens normally.
    vfs.hook = nullptr;
    p.Save();  // the first retry comes at once
    EXPECT_TRUE(p.Persistent());
    EXPECT_EQ(p.DirtyCount(), 0u);
    EXPECT_EQ(p.WhyNotSaving(), "");
  }
  tz::SqlitePrefStore p(_dir);
  // A session that could not read the profile never writes its defaults over it.
  EXPECT_EQ(p.GetInt("Coins"), readAtStart ? 1100 : 900);
  EXPECT_EQ(p.GetString("armadura"), "knight");
  // The saved profile had no such key, so the session's value is added in either case.
  EXPECT_EQ(p.GetInt("session"), 1);
  EXPECT_TRUE(BrokenFiles().empty());
}

INSTANTIATE_TEST_SUITE_P(Prefs, PrefsOpenTroubleTest, ::testing::ValuesIn(kOpenTrouble),
                         [](const auto& info) { return std::string(info.param.name); });

// A save that fails says why, in the words of the failure.
TEST_F(PrefsDirTest, AFailedSaveLogsItsRealReason) {
  FaultVfs vfs;
  // The hook reads this flag by reference, so opening and the first save succeed and only writes
  // after it is set run out of space.
  bool full = false;
  vfs.hook = [&](const FaultVfs::Call& c) { return full && c.op == FaultVfs::Op::Write ? SQLITE_FULL : SQLITE_OK; };
  tz::SqlitePrefStore p(_dir);
  p.SetInt("Coins", 1);
  p.Save();
  full = true;
  tz::LogCapture log;
  p.SetInt("Coins", 2);
  p.Save();
  // A change that is still pending proves that the save failed; if it had succeeded there would be
  // no reason to look for.
  ASSERT_EQ(p.DirtyCount(), 1u);
  EXPECT_TRUE(log.Contains("database or disk is full")) << (log.Lines().empty() ? "" : log.Lines().back());
  EXPECT_FALSE(log.Contains("not an error"));
  EXPECT_NE(p.WhyNotSaving().find("full"), std::string::npos) << p.WhyNotSaving();
}

// A profile that could not be read at all when the game started is the
// player's: once it opens, its values win over the defaults the session began
// from, and only what the saved profile lacks is added.
TEST_F(PrefsDirTest, AProfileUnreadAtStartIsNotOverwrittenByTheSessionsDefaults) {
  {
    tz::SqlitePrefStore p(_dir);
    p.SetInt("Coins", 5000);
  }
  FaultVfs vfs;
  bool failing = true;
  vfs.hook = [&](const FaultVfs::Call& c) {
    return failing && c.op == FaultVfs::Op::Read && c.path == Db() ? SQLITE_IOERR_READ : SQLITE_OK;
  };
  {
    tz::LogCapture log;
    tz::SqlitePrefStore p(_dir);
    ASSERT_FALSE(p.Persistent());
    EXPECT_EQ(p.GetInt("Coins"), 0);  // nothing could be read
    EXPECT_TRUE(BrokenFiles().empty());
    // Conflicts with the saved 5000 that this session never saw, whereas newKey below has no
    // counterpart on disk.
    p.SetInt("Coins", 10);
    p.SetString("newKey", "made this session");
    failing = false;
    p.Save();
    EXPECT_TRUE(p.Persistent());
    // The open store must take over the saved value as well; otherwise the running game would go
    // on with 10 while the file says 5000.
    EXPECT_EQ(p.GetInt("Coins"), 5000);
  }
  tz::SqlitePrefStore p(_dir);
  EXPECT_EQ(p.GetInt("Coins"), 5000);
  EXPECT_EQ(p.GetString("newKey"), "made this session");
}

// While opening keeps failing, saves retry with back-off, not on every call;
// quitting always tries once more.
TEST_F(PrefsDirTest, FailingOpensBackOffAndQuitTriesAgain) {
  { tz::SqlitePrefStore p(_dir); p.SetInt("Coins", 3); }
  FaultVfs vfs;
  bool failing = true;
  int attempts = 0;
  vfs.hook = [&](const FaultVfs::Call& c) {
    // SQLite maps the shared index when it opens a database in write-ahead mode, so these calls
    // serve as a sign that an open was attempted.
    if (c.op != FaultVfs::Op::ShmMap) return SQLITE_OK;
    ++attempts;
    return failing ? SQLITE_IOERR_SHMMAP : SQLITE_OK;
  };
  {
    tz::SqlitePrefStore p(_dir);
    ASSERT_FALSE(p.Persistent());
    int afterOpen = attempts;
    p.SetInt("Coins", 4);
    p.Save();  // the first retry comes at once
    // Only an increase is checked, since one attempt may make this call more than once.
    EXPECT_GT(attempts, afterOpen);
    int afterRetry = attempts;
    // The loop takes next to no time, so all 20 saves fall within the waiting time and must not
    // touch the file.
    for (int i = 0; i < 20; ++i) p.Save();
    EXPECT_EQ(attempts, afterRetry);  // waiting out the back-off
    EXPECT_EQ(p.DirtyCount(), 1u);
    // Cleared while the store is still alive. No Save follows, so only the destructor's own
    // attempt can write the 4 that is read back below.
    failing = false;
  }
  vfs.hook = nullptr;
  tz::SqlitePrefStore p(_dir);
  EXPECT_EQ(p.GetInt("Coins"), 4);
}

// ---------------------------------------------------------------------------
// Killed processes

// Reads exactly n bytes; false on EOF or error.
bool ReadAll(int fd, void* buf, size_t n) {
  auto* p = static_cast<char*>(buf);
  while (n > 0) {
    // A pipe may deliver fewer bytes than asked for, so the loop moves on by what arrived until n
    // is used up.
    ssize_t r = read(fd, p, n);
    if (r < 0 && errno == EINTR) continue;
    // Zero is the end of the stream, which comes once every write end of the pipe is closed, for
    // instance because the child was killed.
    if (r <= 0) return false;
    p += r;
    n -= static_cast<size_t>(r);
  }
  return true;
}

// Runs in the child, where a failed gtest check would not reach the parent. A write error
// therefore ends the process with status 3, which KillAndReap reports.
void WriteAll(int fd, const void* buf, size_t n) {
  auto* p = static_cast<const char*>(buf);
  while (n > 0) {
    ssize_t w = write(fd, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) _exit(3);
    p += w;
    n -= static_cast<size_t>(w);
  }
}

// Forks a child running `body(writeFd)`; the child never returns into the test.
template <class F>
pid_t ForkChild(int& readFd, F body) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    body(fds[1]);
    // _exit skips the exit handlers and buffered output inherited from the test process, which the
    // parent will run and flush itself.
    _exit(0);
  }
  // The parent must give up its copy of the write end. While it stayed open, reading after the
  // child's death would block forever instead of reaching the end of the stream.
  close(fds[1]);
  readFd = fds[0];
  return pid;
}

void KillAndReap(pid_t pid) {
  kill(pid, SIGKILL);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // SIGKILL cannot be caught, so no destructor runs and no last save happens. Any other ending,
  // such as status 3 or 4 from the child, means that the child met a failure of its own.
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
      << "child ended on its own, status " << status;
}

TEST_F(PrefsDirTest, KilledAfterSaveKeepsCommittedLosesOnlyUnsaved) {
  int fd = -1;
  pid_t pid = ForkChild(fd, [&](int out) {
    // Opened inside the child, because an SQLite connection must not be carried across a fork.
    tz::SqlitePrefStore p(_dir);
    for (int i = 0; i < 50; ++i) p.SetInt("k" + std::to_string(i), i * 3);
    p.SetString("name", "committed");
    p.Save();
    p.SetString("name", "unsaved");
    for (int i = 0; i < 50; ++i) p.SetInt("u" + std::to_string(i), i);
    char ready = 'r';
    // Sent only after the unsaved writes, so that the kill always finds both the committed and the
    // pending values in place.
    WriteAll(out, &ready, 1);
    // Waiting here keeps the store from being destroyed, which would save the values that the test
    // expects to lose.
    for (;;) pause();
  });
  ASSERT_GT(pid, 0);
  char ready = 0;
  ASSERT_TRUE(ReadAll(fd, &ready, 1));
  KillAndReap(pid);
  close(fd);

  EXPECT_EQ(IntegrityCheck(Db()), "ok");
  tz::LogCapture log;
  tz::SqlitePrefStore p(_dir);
  EXPECT_TRUE(p.Persistent());
  EXPECT_FALSE(HasErrorLine(log));
  EXPECT_TRUE(BrokenFiles().empty());
  for (int i = 0; i < 50; ++i) EXPECT_EQ(p.GetInt("k" + std::to_string(i), -1), i * 3) << i;
  EXPECT_EQ(p.GetString("name"), "committed");
  EXPECT_FALSE(p.HasKey("u0"));
  // The 50 k keys and the name make 51, so none of the u keys reached the disk.
  EXPECT_EQ(p.List().size(), 51u);
}

// The child saves in a tight loop; each save changes a counter, a text that
// must match it, and one of kSlots keys. Killed at random moments, the store
// must reopen with one whole save applied: everything the child reported as
// saved, and nothing half-written.
TEST_F(PrefsDirTest, KilledMidSaveLoopNeverCorruptsOrTearsASave) {
  constexpr int kSlots = 37;
  constexpr int kRounds = 6;
  std::random_device rd;
  unsigned seed = rd();
  // The seed is new on every run; the trace prints it with a failure so that the same delays can
  // be used again.
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);

  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int fd = -1;
    pid_t pid = ForkChild(fd, [&](int out) {
      tz::SqlitePrefStore p(_dir);
      // Goes on from the counter that the previous round left on disk. An empty store gives -1, so
      // the first save writes 0.
      for (int i = p.GetInt("counter", -1) + 1;; ++i) {
        p.SetInt("counter", i);
        p.SetString("text", "value " + std::to_string(i));
        p.SetInt("slot" + std::to_string(i % kSlots), i);
        p.Save();
        if (p.DirtyCount() != 0) _exit(4);
        // Reported only after the save has succeeded, so no number in the pipe may be newer than
        // what is on disk.
        WriteAll(out, &i, sizeof i);
      }
    });
    ASSERT_GT(pid, 0);
    // The first round may die before the store exists at all.
    int first = 0;
    if (round > 0) {
      // From the second round on, the parent waits for a first finished save, so the kill lands in
      // the loop and not in the opening.
      ASSERT_TRUE(ReadAll(fd, &first, sizeof first));
    }
    std::this_thread::sleep_for(std::chrono::microseconds(rng() % 30000));
    KillAndReap(pid);
    int confirmed = -1;
    // The child is dead, but its reports are still in the pipe. Reading to the end leaves the last
    // one it confirmed.
    for (int v; ReadAll(fd, &v, sizeof v);) confirmed = v;
    close(fd);

    tz::LogCapture log;
    tz::SqlitePrefStore p(_dir);
    ASSERT_TRUE(p.Persistent());
    ASSERT_FALSE(HasErrorLine(log)) << log.Lines().front();
    ASSERT_TRUE(BrokenFiles().empty());
    int counter = p.GetInt("counter", -1);
    // The counter may be ahead of the report, as the child can die after a save is committed but
    // before its number is written to the pipe.
    ASSERT_GE(counter, confirmed);
    // No save was committed before the kill, so there is no text or slot to compare.
    if (counter < 0) continue;
    EXPECT_EQ(p.GetString("text"), "value " + std::to_string(counter));
    // Save i writes slot i % 37, so a slot holds the newest i up to the counter with that
    // remainder. With counter 40, slot 2 gives 40 - 38 % 37 = 39 and slot 5 gives 40 - 35 = 5.
    // With counter 3, slot 10 starts from -7; adding 37 makes 30, and 3 - 30 is negative, so the
    // slot was never written and reads as -1.
    for (int s = 0; s < kSlots; ++s) {
      // The newest save that wrote this slot, if any had by then.
      int expect = counter - ((counter - s) % kSlots + kSlots) % kSlots;
      EXPECT_EQ(p.GetInt("slot" + std::to_string(s), -1), expect >= 0 ? expect : -1) << s;
    }
  }
  EXPECT_EQ(IntegrityCheck(Db()), "ok");
}

// ---------------------------------------------------------------------------

TEST(PrefsDataDir, FollowsXdgThenHome) {
  struct Case {
    const char* xdg;  // nullptr: unset
    const char* home;
    const char* expect;
  };
  const Case cases[] = {
      {"/x/data", "/home/u", "/x/data/tazu"},
      {"", "/home/u", "/home/u/.local/share/tazu"},
      {nullptr, "/home/u", "/home/u/.local/share/tazu"},
  };
  // Copies the value, since the pointer from getenv may not survive the setenv calls below. An
  // empty optional records that the variable was not set at all.
  auto saved = [](const char* n) -> std::optional<std::string> {
    const char* v = std::getenv(n);
    return v ? std::optional<std::string>(v) : std::nullopt;
  };
  auto restore = [](const char* n, const std::optional<std::string>& v) {
    if (v) setenv(n, v->c_str(), 1);
    else unsetenv(n);
  };
  // The environment belongs to the whole process, so both variables are put back at the end for
  // the tests that run later.
  auto oldXdg = saved("XDG_DATA_HOME"), oldHome = saved("HOME");
  for (auto& c : cases) {
    if (c.xdg) setenv("XDG_DATA_HOME", c.xdg, 1);
    else unsetenv("XDG_DATA_HOME");
    setenv("HOME", c.home, 1);
    EXPECT_EQ(tz::DefaultDataDir(), c.expect) << (c.xdg ? c.xdg : "(unset)");
  }
  restore("XDG_DATA_HOME", oldXdg);
  restore("HOME", oldHome);
}

}  // namespace

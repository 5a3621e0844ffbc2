#pragma once
// Damaged preference databases for tests.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

// Runs SQL on the database file directly, bypassing the store.
inline void RawExec(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* err = nullptr;
  int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
  std::string msg = err ? err : "";
  sqlite3_free(err);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << msg;
}

// A primary-key index whose entries point at another table's rows: every row
// still reads, the quick check passes, only the full check sees it.
inline void BreakIndex(const std::string& db) {
  RawExec(db,
          "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, ivalue INTEGER, "
          "svalue TEXT);"
          "CREATE TABLE decoy(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, ivalue INTEGER, svalue TEXT);"
          "INSERT INTO decoy(rowid, key, kind) SELECT rowid + 1000, key, kind FROM prefs;");
  RawExec(db,
          "PRAGMA writable_schema=ON;"
          "CREATE TEMP TABLE roots AS SELECT name, rootpage FROM sqlite_master WHERE type='index';"
          "UPDATE sqlite_master SET rootpage=(SELECT rootpage FROM roots WHERE name='sqlite_autoindex_decoy_1') "
          "WHERE name='sqlite_autoindex_prefs_1';"
          "UPDATE sqlite_master SET rootpage=(SELECT rootpage FROM roots WHERE name='sqlite_autoindex_prefs_1') "
          "WHERE name='sqlite_autoindex_decoy_1';");
}


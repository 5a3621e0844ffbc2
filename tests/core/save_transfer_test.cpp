// Saves carried between devices: export -> import gives back every key and
// the progress list; a damaged, newer or out-of-range file is refused and
// changes nothing.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "core/GameOptions.h"
#include "core/SaveTransfer.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/framework/ProgressManager.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Reads the whole file in binary, so the bytes come back unchanged. A file that cannot be opened
// gives an empty string, which then fails the comparison or the JSON parse that uses it.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Replaces the whole content of the file. The temporary stream closes at the end of the statement,
// so the text is on disk before the next line reads it.
void WriteText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

const char* kProgress = R"({"version":1,"levels":[
  {"scene":"Level 1","complete":true,"unlocked":true,"stars":[true,false,true]},
  {"scene":"Level 2","complete":false,"unlocked":true,"stars":[false,false,false]}],
  "maximumLives":3,"currentLives":2,"initialMaximumLives":1,"initialCurrentLives":1})";

// Gives each test a temporary directory of its own, with "from" and "to" standing for the two
// devices. Each has its own preference store and progress.json, so nothing leaks between them
// except through the exported file.
class SaveTransferTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the XXXXXX in place, so it needs a writable buffer and the string holds
    // the real path only after the call.
    std::string tmpl = ::testing::TempDir() + "tazu_save_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    root = tmpl;
    from = root + "/from";
    to = root + "/to";
    fs::create_directories(from);
    fs::create_directories(to);
  }
  void TearDown() override {
    // The error_code overload keeps a failed clean-up from throwing out of TearDown.
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  // A profile with every kind of key the game keeps, and a progress list.
  void SeedFrom() {
    // The tests open this directory again with a store of their own, so the values must be on disk
    // once this object goes out of scope.
    tz::SqlitePrefStore p(from);
    p.SetInt("Coins", 1234);
    p.SetInt("nivelActual", 4);
    p.SetInt("jumpmastery", 2);
    p.SetString("armadura", "knight");
    p.SetString("Boss3", "defeated");
    p.SetString("Hat4", "unlocked");
    p.SetString("dataPrivacy", "si");
    // A comma and non-ASCII letters check that text survives the trip through JSON unchanged.
    p.SetString("mensaje", "hola mundo, ñandú");
    p.SetInt(tazu::options::kMusicVolume.key, 30);
    p.SetString(tazu::options::kLanguageKey, "en");
    p.SetString(tazu::options::kTouchMovedKey, "Jump:-10,4;Left:3,0");
    WriteText(from + "/progress.json", kProgress);
  }
  std::string root, from, to;
  tz::LogCapture log;
};

TEST_F(SaveTransferTest, ExportThenImportRoundTripsEveryKeyAndTheProgress) {
  SeedFrom();
  const std::string file = root + "/carried.json";
  std::string error, message;
  {
    tz::SqlitePrefStore p(from);
    ASSERT_TRUE(tazu::ExportSave(p, from, file, error)) << error;
  }
  // The file is parsed here without the import code, so a mistake shared by export and import
  // would still show in these two fields.
  json doc = json::parse(ReadText(file));
  EXPECT_EQ(doc["format"], "tazu-save");
  EXPECT_EQ(doc["version"], tazu::kSaveFormatVersion);

  // The other device had a save of its own: keys the file lacks must go.
  {
    tz::SqlitePrefStore p(to);
    p.SetInt("Coins", 5);
    p.SetString("stale", "old device only");
    p.Save();
    ASSERT_TRUE(tazu::ImportSave(p, to, file, message, error)) << error;
  }
  tz::SqlitePrefStore a(from), b(to);
  // Comparing the full lists covers every key at once, including "Coins", where the old 5 must
  // have become 1234.
  EXPECT_EQ(a.List(), b.List());
  EXPECT_FALSE(b.HasKey("stale"));
  // Parsed values are compared, not text, so spacing and key order in the written file do not
  // matter.
  EXPECT_EQ(json::parse(ReadText(from + "/progress.json")), json::parse(ReadText(to + "/progress.json")));
  std::string why;
  EXPECT_TRUE(tz::ProgressManager::IsValidSave(ReadText(to + "/progress.json"), why)) << why;

  // The old save was kept aside as an importable file holding it.
  std::string aside;
  // rfind with position 0 can match only at the start of the name, so this is a prefix test.
  for (auto& e : fs::directory_iterator(to))
    if (e.path().filename().string().rfind("save-before-import-", 0) == 0) aside = e.path().string();
  ASSERT_FALSE(aside.empty());
  EXPECT_NE(message.find(aside), std::string::npos);
  json old;
  ASSERT_TRUE(tazu::ReadSaveFile(aside, old, error)) << error;
  EXPECT_EQ(old["profile"]["stale"], "old device only");
  // The target had no progress.json, so the set-aside file holds an explicit null. That is
  // readable, while a file with no progress entry at all is refused (the no_progress case).
  EXPECT_TRUE(old["progress"].is_null());
}

// Imports within one second keep every earlier save aside under its own name,
// each numbered from the second's name: -2, -3, never -2-3.
TEST_F(SaveTransferTest, SavesKeptAsideWithinOneSecondAreNumberedFromTheBaseName) {
  SeedFrom();
  const std::string file = root + "/carried.json";
  std::string error, message;
  tz::SqlitePrefStore p(from);
  ASSERT_TRUE(tazu::ExportSave(p, from, file, error)) << error;
  // The names of the next few seconds are taken already, as after two quick imports.
  const long long now = static_cast<long long>(std::time(nullptr));
  for (long long t = now; t <= now + 3; ++t) {
    const std::string base = to + "/save-before-import-" + std::to_string(t);
    WriteText(base + ".json", "{}");
    WriteText(base + "-2.json", "{}");
  }
  tz::SqlitePrefStore q(to);
  ASSERT_TRUE(tazu::ImportSave(q, to, file, message, error)) << error;
  std::vector<std::string> made;
  for (auto& e : fs::directory_iterator(to))
    if (e.path().filename().string().find("-3.json") != std::string::npos) made.push_back(e.path().filename().string());
  ASSERT_EQ(made.size(), 1u) << message;
  EXPECT_EQ(made[0].find("-2-3"), std::string::npos) << made[0];
  EXPECT_NE(message.find(made[0]), std::string::npos) << message;
}

// Each case spoils one part of a good export; the import is refused with a
// message naming it, and the current save is left exactly as it was.
struct Spoil {
  const char* name;
  // A plain function pointer, so the lambdas in the table cannot capture. The JSON arrives by
  // value, and each case may spoil it freely.
  std::string (*make)(json good);
  const char* message;
};

const Spoil kSpoils[] = {
    {"cut_short", [](json g) { std::string t = g.dump(); return t.substr(0, t.size() / 2); }, "not JSON"},
    {"newer_version", [](json g) { g["version"] = 2; return g.dump(); }, "newer version"},
    {"no_version", [](json g) { g.erase("version"); return g.dump(); }, "no version"},
    {"not_a_save", [](json g) { g["format"] = "other"; return g.dump(); }, "not a save file"},
    {"coins_text", [](json g) { g["profile"]["Coins"] = "lots"; return g.dump(); }, "\"Coins\": must be an integer"},
    {"coins_negative", [](json g) { g["profile"]["Coins"] = -3; return g.dump(); }, "\"Coins\": -3 is not within"},
    {"huge_int", [](json g) { g["profile"]["x"] = 1LL << 40; return g.dump(); }, "not a 32-bit integer"},
    {"float_value", [](json g) { g["profile"]["x"] = 1.5; return g.dump(); }, "not an integer or a text"},
    {"bad_key", [](json g) { g["profile"]["a key"] = 1; return g.dump(); }, "bad profile key name"},
    {"privacy_word", [](json g) { g["profile"]["dataPrivacy"] = "yes"; return g.dump(); }, "\"si\" or \"no\""},
    {"volume_range", [](json g) { g["profile"]["settings.musicVolume"] = 400; return g.dump(); }, "not within 0..100"},
    {"language", [](json g) { g["profile"]["settings.language"] = "../x"; return g.dump(); }, "not an allowed value"},
    {"progress_lives", [](json g) { g["progress"]["currentLives"] = 5000; return g.dump(); }, "progress list"},
    {"progress_entry", [](json g) { g["progress"]["levels"][0]["stars"] = "***"; return g.dump(); }, "progress list"},
    {"no_progress", [](json g) { g.erase("progress"); return g.dump(); }, "no progress entry"},
    // A key given twice: the first value would be silently replaced.
    {"duplicate_coins",
     [](json g) {
       std::string t = g.dump();
       return t.replace(t.find("\"profile\":{") + 11, 0, "\"Coins\":-1,");
     },
     "the key \"Coins\" is given twice in one object"},
    {"duplicate_profile",
     [](json g) {
       std::string t = g.dump();
       return t.replace(1, 0, "\"profile\":{\"Coins\":999},");
     },
     "the key \"profile\" is given twice"},
    // 100,000 nested brackets in 200 KB: refused, never a crash.
    {"deep_nesting",
     [](json g) {
       std::string t = g.dump();
       return t.replace(t.find("\"progress\":") + 11, 0, std::string(100000, '[') + std::string(100000, ']') + ",\"x\":");
     },
     "nested deeper than 64 levels"},
    {"deep_profile_value",
     [](json g) {
       std::string t = g.dump();
       return t.replace(t.find("\"profile\":{") + 11, 0, "\"deep\":" + std::string(70, '[') + std::string(70, ']') + ",");
     },
     "nested deeper than 64 levels"},
    {"lives_text", [](json g) { g["progress"]["currentLives"] = "3"; return g.dump(); }, "progress list"},
    {"key_too_long", [](json g) { g["profile"][std::string(100, 'k')] = 1; return g.dump(); }, "at most 64 bytes"},
    {"skill_past_the_tree", [](json g) { g["profile"]["jupiter"] = 4; return g.dump(); }, "4 is not within 0..3"},
};

class SaveImportRefusedTest : public SaveTransferTest, public ::testing::WithParamInterface<Spoil> {};

TEST_P(SaveImportRefusedTest, ChangesNothing) {
  SeedFrom();
  const std::string good = root + "/good.json", bad = root + "/bad.json";
  std::string error, message;
  {
    tz::SqlitePrefStore p(from);
    ASSERT_TRUE(tazu::ExportSave(p, from, good, error)) << error;
  }
  // Starting from a real export means the spoiled part is the only possible reason for the
  // refusal.
  WriteText(bad, GetParam().make(json::parse(ReadText(good))));
  {
    tz::SqlitePrefStore p(to);
    p.SetInt("Coins", 5);
    p.Save();
  }
  WriteText(to + "/progress.json", "{\"mine\": true}");
  {
    tz::SqlitePrefStore p(to);
    EXPECT_FALSE(tazu::ImportSave(p, to, bad, message, error));
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
  }
  // A newly opened store reads what is on disk, so a change written by the refused import could
  // not hide behind values held in memory.
  tz::SqlitePrefStore p(to);
  ASSERT_EQ(p.List().size(), 1u);
  EXPECT_EQ(p.GetInt("Coins"), 5);
  EXPECT_EQ(ReadText(to + "/progress.json"), "{\"mine\": true}");
  // Nothing was set aside either: the import stopped before touching the save.
  for (auto& e : fs::directory_iterator(to)) {
    std::string n = e.path().filename().string();
    // The prefix match also lets through side files that SQLite may keep next to the database,
    // such as a journal.
    EXPECT_TRUE(n == "progress.json" || n.rfind("prefs.sqlite3", 0) == 0) << n;
  }
}

// gtest needs these names to be unique and free of spaces and punctuation, which is why the table
// uses words joined by underscores.
INSTANTIATE_TEST_SUITE_P(Save, SaveImportRefusedTest, ::testing::ValuesIn(kSpoils),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveTransferTest, MissingOrNonRegularFilesAreRefusedSayingSo) {
  tz::SqlitePrefStore p(to);
  std::string error, message;
  EXPECT_FALSE(tazu::ImportSave(p, to, root + "/nope.json", message, error));
  EXPECT_NE(error.find("cannot read"), std::string::npos);
  EXPECT_NE(error.find("missing"), std::string::npos) << error;
  EXPECT_FALSE(tazu::ImportSave(p, to, "/dev/zero", message, error));
  EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
}

// A progress file nested 100,000 deep (written by anything but the game)
// neither crashes an export nor travels in it.
TEST_F(SaveTransferTest, ExportOfADeepProgressFileLeavesItOut) {
  SeedFrom();
  WriteText(from + "/progress.json", "{\"levels\":" + std::string(100000, '[') + std::string(100000, ']') + "}");
  tz::SqlitePrefStore p(from);
  std::string error;
  ASSERT_TRUE(tazu::ExportSave(p, from, root + "/out.json", error)) << error;
  json doc = json::parse(ReadText(root + "/out.json"));
  EXPECT_TRUE(doc["progress"].is_null());
  EXPECT_EQ(doc["profile"]["Coins"], 1234);
  EXPECT_TRUE(log.Contains("nested deeper than 64 levels"));
}

// Export writes through a symbolic link to its target and refuses to replace
// anything that is not a regular file.
TEST_F(SaveTransferTest, ExportWritesThroughALinkAndRefusesADevice) {
  SeedFrom();
  tz::SqlitePrefStore p(from);
  const std::string target = root + "/real.json", link = root + "/link.json";
  WriteText(target, "old");
  fs::create_symlink(target, link);
  std::string error;
  ASSERT_TRUE(tazu::ExportSave(p, from, link, error)) << error;
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(json::parse(ReadText(target))["profile"]["Coins"], 1234);
  fs::create_directory(root + "/adir");
  EXPECT_FALSE(tazu::ExportSave(p, from, root + "/adir", error));
  EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
  EXPECT_TRUE(fs::is_directory(root + "/adir"));
  const std::string devLink = root + "/null.json";
  fs::create_symlink("/dev/null", devLink);
  EXPECT_FALSE(tazu::ExportSave(p, from, devLink, error));
  EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
  EXPECT_TRUE(fs::is_symlink(devLink));
}

// A profile value that an import would refuse is named by the export instead
// of being written into a file that cannot be read back.
TEST_F(SaveTransferTest, ExportRefusesAValueImportWouldRefuse) {
  tz::SqlitePrefStore p(from);
  p.SetInt("Coins", -5);
  std::string error;
  EXPECT_FALSE(tazu::ExportSave(p, from, root + "/out.json", error));
  EXPECT_NE(error.find("\"Coins\" cannot be exported (-5 is not within 0..2147483647)"), std::string::npos) << error;
  EXPECT_FALSE(fs::exists(root + "/out.json"));
}

}  // namespace

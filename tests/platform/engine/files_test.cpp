// What the game reads from outside: whole regular files up to a size, and
// JSON no deeper than the limit, refused with a reason and never a crash.
#include "platform/engine/Files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

struct TempDir {
  std::string path;
  // mkdtemp writes the generated name over the X's in place, so it needs a writable buffer and
  // cannot take the temporary path string directly.
  TempDir() {
    std::string t = (fs::temp_directory_path() / "tazu-files-XXXXXX").string();
    path = mkdtemp(t.data());
  }
  ~TempDir() {
    // With an error_code, remove_all reports a failure through it and does not throw, which would
    // end the process inside a destructor.
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

// Nested(2) gives "[[]]": the depth is the number of open brackets before the first close.
std::string Nested(int depth, char open = '[', char close = ']') {
  return std::string(static_cast<size_t>(depth), open) + std::string(static_cast<size_t>(depth), close);
}

TEST(ReadWholeFileTest, ReadsRegularFilesAndRefusesEverythingElseWithTheReason) {
  TempDir dir;
  const std::string file = dir.path + "/a.json", big = dir.path + "/big", fifo = dir.path + "/fifo";
  std::ofstream(file) << "{\"x\": 1}";
  // One byte more than the limit of 100 passed below, so this is the smallest file that must be
  // refused.
  std::ofstream(big) << std::string(101, 'x');
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    std::string path;
    bool ok, missing;
    const char* why;
  };
  const Case cases[] = {
      {file, true, false, ""},
      {dir.path + "/none", false, true, "no such file"},
      {dir.path, false, false, "is a directory"},
      {"/dev/zero", false, false, "not a regular file"},  // would never end
      {fifo, false, false, "not a regular file"},         // would wait for a writer
      {big, false, false, "larger than 100 bytes"},
      {"/proc/self/mem", false, false, "cannot read: Input/output error"},  // a read that fails
  };
  for (const Case& c : cases) {
    tz::FileText f = tz::ReadWholeFile(c.path, 100);
    EXPECT_EQ(f.ok, c.ok) << c.path;
    EXPECT_EQ(f.missing, c.missing) << c.path;
    if (!c.ok) {
      EXPECT_NE(f.why.find(c.why), std::string::npos) << f.why;
      // rfind with position 0 matches only at the start, so the reason must begin with the path.
      EXPECT_EQ(f.why.rfind(c.path, 0), 0u) << "the reason names the file: " << f.why;
    }
  }
  EXPECT_EQ(tz::ReadWholeFile(file, 100).text, "{\"x\": 1}");
}

TEST(ParseJsonTest, RefusesNestingPastTheLimitWithoutRecursion) {
  nlohmann::json doc;
  std::string why;
  EXPECT_TRUE(tz::ParseJson(Nested(tz::kMaxJsonDepth), doc, why)) << why;
  // A dump without indentation writes only the two brackets of each level, so twice the depth
  // shows that no level was lost.
  EXPECT_EQ(doc.dump().size(), static_cast<size_t>(2 * tz::kMaxJsonDepth));
  for (const std::string& text : {Nested(tz::kMaxJsonDepth + 1), Nested(100000), std::string(100000, '['),
                                  "{\"a\":" + Nested(200000, '[', ']') + "}"}) {
    // On the first pass doc still holds the array parsed above, so the null check also proves that
    // a refusal clears an old result.
    EXPECT_FALSE(tz::ParseJson(text, doc, why));
    EXPECT_EQ(why, "nested deeper than 64 levels");
    EXPECT_TRUE(doc.is_null());
  }
  std::string objects;
  // 70 objects go past the limit of 64 levels, so objects must count towards the depth as arrays
  // do.
  for (int i = 0; i < 70; ++i) objects += "{\"k\":";
  objects += "1" + std::string(70, '}');
  EXPECT_FALSE(tz::ParseJson(objects, doc, why));
  EXPECT_EQ(why, "nested deeper than 64 levels");
}

TEST(ParseJsonTest, DuplicateKeysAreRefusedOnlyWhenAskedAndNamed) {
  nlohmann::json doc;
  std::string why;
  const std::string text = R"({"profile": {"Coins": -1, "x": {"Coins": 3}, "Coins": 999}})";
  EXPECT_TRUE(tz::ParseJson(text, doc, why));
  // The inner object's "Coins" stands between the two repeats. The strict parse must still
  // remember the outer object's keys after leaving the inner one, while the default parse keeps
  // the last value.
  EXPECT_EQ(doc["profile"]["Coins"], 999);
  tz::JsonOptions strict;
  strict.refuseDuplicateKeys = true;
  EXPECT_FALSE(tz::ParseJson(text, doc, why, strict));
  EXPECT_EQ(why, "the key \"Coins\" is given twice in one object");
  // The same key in different objects is no repeat.
  EXPECT_TRUE(tz::ParseJson(R"({"a": {"k": 1}, "b": {"k": 2}, "k": 3})", doc, why, strict)) << why;
  EXPECT_FALSE(tz::ParseJson(R"({"profile": {}, "profile": {}})", doc, why, strict));
  EXPECT_NE(why.find("\"profile\""), std::string::npos);
}

TEST(ParseJsonTest, ParseErrorsSayWhereAndNeverThrow) {
  nlohmann::json doc;
  std::string why;
  // The rows cover input that ends too early, a missing colon, a byte that is not UTF-8, a cut-off
  // literal and text after a complete value.
  for (const char* text : {"", "{", "[1,", "{\"a\" 1}", "\xff", "nul", "[1]x"}) {
    EXPECT_FALSE(tz::ParseJson(text, doc, why)) << text;
    EXPECT_EQ(why.rfind("not valid JSON: parse error", 0), 0u) << why;
  }
}

}  // namespace

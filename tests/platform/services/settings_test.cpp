/*
 * Exercises tz::Settings against a real settings.json in a temporary folder: absent, partial,
 * wrongly typed, removed before a reload, and unparsable. A test writes the file if it needs one,
 * calls Load with the folder, then reads values through the shared Settings::Get(). That object
 * outlives a single test, so the fixture resets it on both sides. Load returns true even when
 * single values have the wrong type; it returns false when the file is absent or is not a JSON
 * object.
 */
#include "platform/services/Settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/engine/Log.h"

namespace {

namespace fs = std::filesystem;

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Parameterised tests have names such as "LogsOneLineAndUsesDefaults/truncated". Left in, the
    // slash would make a nested folder, and TearDown would remove only the inner one.
    for (char& c : name)
      if (c == '/') c = '_';
    dir = fs::temp_directory_path() / ("tazu_settings_" + name);
    // Clears what a run that died before TearDown may have left; a stale settings.json would break
    // the missing-file test.
    fs::remove_all(dir);
    fs::create_directories(dir);
    tz::Settings::Reset();
  }
  void TearDown() override {
    tz::Settings::Reset();
    fs::remove_all(dir);
  }
  void Write(const std::string& text) {
    std::ofstream out(dir / "settings.json", std::ios::binary);
    out << text;
  }
  fs::path dir;
};

void ExpectDefaults() {
  const tz::Settings& s = tz::Settings::Get();
  EXPECT_EQ(s.String("androidGameId"), "0000000");
  EXPECT_EQ(s.String("iOSGameId"), "0000001");
  EXPECT_TRUE(s.Bool("testMode"));
  // The 3 is the caller's own fallback, returned both when the key is absent and when the file
  // holds "many".
  EXPECT_EQ(s.Int("startingLives", 3), 3) << "no built-in starting lives: the game's own apply";
  EXPECT_EQ(s.String("language"), "");
  EXPECT_EQ(s.String("storePackageId"), "com.tazu.game");
}

TEST_F(SettingsTest, MissingFileGivesDefaultsWithoutALogLine) {
  tz::LogCapture log;
  EXPECT_FALSE(tz::Settings::Load(dir.string()));
  ExpectDefaults();
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SettingsTest, ValuesComeFromTheFileAndMissingKeysKeepDefaults) {
  Write(R"({"androidGameId": "5551234", "testMode": false, "startingLives": 3})");
  EXPECT_TRUE(tz::Settings::Load(dir.string()));
  const tz::Settings& s = tz::Settings::Get();
  EXPECT_EQ(s.String("androidGameId"), "5551234");
  EXPECT_FALSE(s.Bool("testMode"));
  EXPECT_EQ(s.Int("startingLives"), 3);
  EXPECT_EQ(s.String("iOSGameId"), "0000001");
  EXPECT_EQ(s.String("storePackageId"), "com.tazu.game");
}

TEST_F(SettingsTest, ValueOfTheWrongTypeReadsAsTheDefault) {
  Write(R"({"testMode": "yes", "startingLives": "many", "androidGameId": 42})");
  EXPECT_TRUE(tz::Settings::Load(dir.string()));
  ExpectDefaults();
}

TEST_F(SettingsTest, ReloadWithoutTheFileForgetsEarlierValues) {
  Write(R"({"language": "es"})");
  ASSERT_TRUE(tz::Settings::Load(dir.string()));
  EXPECT_EQ(tz::Settings::Get().String("language"), "es");
  fs::remove(dir / "settings.json");
  // The result is ignored because only the forgetting matters: a failed load must still drop "es".
  tz::Settings::Load(dir.string());
  EXPECT_EQ(tz::Settings::Get().String("language"), "");
}

struct BrokenCase {
  const char* name;
  const char* text;
};

class BrokenSettingsTest : public SettingsTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenSettingsTest, LogsOneLineAndUsesDefaults) {
  Write(GetParam().text);
  tz::LogCapture log;
  EXPECT_FALSE(tz::Settings::Load(dir.string()));
  ExpectDefaults();
  EXPECT_EQ(log.Lines().size(), 1u);
}

// "array" is valid JSON but has no keys at the top level. "empty" is a file of zero bytes, which
// logs a line where a missing file stays silent.
INSTANTIATE_TEST_SUITE_P(Files, BrokenSettingsTest,
                         ::testing::Values(BrokenCase{"truncated", R"({"androidGameId": "12)"},
                                           BrokenCase{"notJson", "androidGameId = 12"},
                                           BrokenCase{"array", R"(["androidGameId", "12"])"},
                                           BrokenCase{"empty", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

/*
 * Checks how texts are chosen by key and language, and how the LocalizedText component writes them
 * into a Text. Localization keeps its tables and language in static state, so the fixture resets
 * it on both sides of a test and captures the log to count messages. Tests feed it either inline
 * JSON through LoadText or the shipped files through SetDirectory, then compare what Get returns.
 * The component tests add an engine and tick it, since most updates reach the label in a frame.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ui.h"
#include "platform/services/Localization.h"
#include "platform/services/LocalizedText.h"

namespace {

using tz::Localization;

// TAZU_ASSET_DIR comes from the build as a string macro, so the tests read the real asset files
// wherever they are run from.
const std::string kI18nDir = std::string(TAZU_ASSET_DIR) + "/i18n";

// Sets or unsets an environment variable for the test's lifetime.
class EnvVar {
 public:
  // A null value removes the variable, while an empty string sets it to empty; the locale cases
  // need both.
  EnvVar(const char* name, const char* value) : _name(name) {
    if (const char* old = std::getenv(name)) _old = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~EnvVar() {
    if (_old)
      setenv(_name, _old->c_str(), 1);
    else
      unsetenv(_name);
  }
  // A copy would restore the variable a second time, possibly after another guard had changed it.
  EnvVar(const EnvVar&) = delete;
  EnvVar& operator=(const EnvVar&) = delete;

 private:
  // Just the pointer is kept, so the name must outlive the guard; the string literals passed here
  // do.
  const char* _name;
  std::optional<std::string> _old;
};

class LocalizationTest : public ::testing::Test {
 protected:
  tz::LogCapture log;
  void SetUp() override { Localization::Reset(); }
  // Without this, a language or directory set here would carry over into the next test in the
  // process.
  void TearDown() override { Localization::Reset(); }
  // Counts matching lines, not matches: a line that holds the text twice still adds one.
  int LinesWith(const std::string& text) const {
    int n = 0;
    for (auto& l : log.Lines()) n += l.find(text) != std::string::npos;
    return n;
  }
};

// Parses with exceptions turned off, so a missing or malformed file comes back as a discarded
// value, which the callers' is_object checks then report.
nlohmann::json ReadJson(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return nlohmann::json::parse(ss.str(), nullptr, false);
}

TEST_F(LocalizationTest, MissingKeyShowsTheKeyAndLogsOnce) {
  ASSERT_TRUE(Localization::LoadText("en", R"({"play":"Play"})"));
  EXPECT_EQ(Localization::Get("play"), "Play");
  // Five lookups of the same key share one log line, while a different missing key below gets its
  // own.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Localization::Get("no_such_key"), "no_such_key");
  EXPECT_EQ(LinesWith("no_such_key"), 1);
  EXPECT_EQ(Localization::Get("another"), "another");
  EXPECT_EQ(LinesWith("another"), 1);
  // Showing the key as its own text must not add it to the table.
  EXPECT_FALSE(Localization::Has("another"));
}

TEST_F(LocalizationTest, LanguageFollowsTheLocaleVariables) {
  struct Case {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    const char* want;
  };
  // The first non-empty variable in the order LC_ALL, LC_MESSAGES, LANG decides, and its language
  // part counts if it is supported: "es_MX.UTF-8" gives "es", while "fr_FR.UTF-8" and "C" end at
  // "en".
  const Case cases[] = {
      {nullptr, nullptr, nullptr, "en"},
      {nullptr, nullptr, "es_ES.UTF-8", "es"},
      {nullptr, nullptr, "es", "es"},
      {nullptr, nullptr, "en_US.UTF-8", "en"},
      {nullptr, nullptr, "fr_FR.UTF-8", "en"},
      {nullptr, nullptr, "C", "en"},
      {nullptr, "es_MX.UTF-8", "en_US.UTF-8", "es"},   // LC_MESSAGES before LANG
      {"en_GB.UTF-8", "es_MX.UTF-8", "es_ES", "en"},   // LC_ALL before both
      {"", "", "es_AR", "es"},                         // empty counts as unset
      {"es_CL", nullptr, "en_US", "es"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.lcAll ? c.lcAll : "-") + "/" + (c.lcMessages ? c.lcMessages : "-") + "/" +
                 (c.lang ? c.lang : "-"));
    // The guards live for one pass of the loop, so the next case starts from the original
    // environment.
    EnvVar a("LC_ALL", c.lcAll), m("LC_MESSAGES", c.lcMessages), l("LANG", c.lang);
    EXPECT_EQ(Localization::SystemLanguage(), c.want);
    // With no language set, Language must follow the environment anew on each pass; there is no
    // Reset between the cases.
    EXPECT_EQ(Localization::Language(), c.want);
  }
}

TEST_F(LocalizationTest, ASettingOverridesTheLocale) {
  EnvVar a("LC_ALL", nullptr), m("LC_MESSAGES", nullptr), l("LANG", "es_ES.UTF-8");
  Localization::SetDirectory(kI18nDir);
  EXPECT_EQ(Localization::Get("retry"), "Reintentar");
  Localization::SetLanguage("en");
  EXPECT_EQ(Localization::Language(), "en");
  EXPECT_EQ(Localization::Get("retry"), "Retry");
  Localization::SetLanguage("");  // back to the system's
  EXPECT_EQ(Localization::Get("retry"), "Reintentar");
  // The region is dropped and case ignored, so "ES_mx" becomes "es".
  Localization::SetLanguage("ES_mx");
  EXPECT_EQ(Localization::Language(), "es");
}

TEST_F(LocalizationTest, ShippedTextsInBothLanguages) {
  Localization::SetDirectory(kI18nDir);
  struct Case {
    const char* key;
    const char* es;
    const char* en;
  };
  const Case cases[] = {
      {"play", "Jugar", "Play"},
      {"retry", "Reintentar", "Retry"},
      {"next_level", "Siguiente nivel", "Next level"},
      {"bonus_coins", "+200 monedas", "+200 coins"},
      {"revive_question", "¿Revivir?", "Revive?"},
      {"level_complete", "¡Nivel completado!", "Level complete!"},
      {"loading", "Cargando...", "Loading..."},
      {"dificil", "Difícil", "Hard"},
      {"ad_banner", "Anuncio de prueba", "Test ad"},
  };
  for (const char* lang : {"es", "en"}) {
    Localization::SetLanguage(lang);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(lang) + " " + c.key);
      EXPECT_EQ(Localization::Get(c.key), std::string(lang) == "es" ? c.es : c.en);
    }
  }
  // A missing key would also show up as a log line, so this confirms that the lookups above came
  // from the tables.
  EXPECT_EQ(LinesWith("missing translation"), 0);
}

TEST_F(LocalizationTest, SpanishAndEnglishFilesHaveTheSameKeys) {
  // Reads the files directly, because going through Localization would hide a gap behind its
  // fallback to English or to the key.
  nlohmann::json es = ReadJson(kI18nDir + "/es.json");
  nlohmann::json en = ReadJson(kI18nDir + "/en.json");
  ASSERT_TRUE(es.is_object());
  ASSERT_TRUE(en.is_object());
  std::set<std::string> esKeys, enKeys;
  for (auto it = es.begin(); it != es.end(); ++it) {
    esKeys.insert(it.key());
    EXPECT_TRUE(it.value().is_string() && !it.value().get<std::string>().empty()) << "es " << it.key();
  }
  for (auto it = en.begin(); it != en.end(); ++it) {
    enKeys.insert(it.key());
    EXPECT_TRUE(it.value().is_string() && !it.value().get<std::string>().empty()) << "en " << it.key();
  }
  EXPECT_EQ(esKeys, enKeys);
  // Equal key sets could still both lack a text the game needs, so the required keys are listed
  // too. Looking in the Spanish set is enough once the sets match.
  for (const char* key : {"mensaje1", "mensaje2", "mensaje3", "mensaje4", "mensaje5", "mensaje6", "mensaje7",
                          "play", "continue", "retry", "next_level", "home", "shop", "bonus_coins",
                          "revive_question", "watch_ad", "no_thanks", "game_over", "level_complete", "coins",
                          "kills", "chests", "time", "loading", "paused", "resume", "restart", "menu", "easy",
                          "medio", "dificil", "comparte", "bloqueado", "claim", "nada", "select", "back",
                          "ad_banner", "ad_close", "ad_skip", "ad_reward_in"})
    EXPECT_TRUE(esKeys.count(key)) << key;
}

TEST_F(LocalizationTest, ALanguageWithoutAFileFallsBackToEnglish) {
  Localization::SetDirectory(kI18nDir);
  Localization::SetLanguage("de");
  EXPECT_EQ(Localization::Get("play"), "Play");
  // The fallback is announced by one line naming the language that was asked for.
  EXPECT_EQ(LinesWith("no translations for \"de\""), 1);
}

TEST_F(LocalizationTest, NoFilesAtAllShowKeys) {
  Localization::SetDirectory("/nonexistent/i18n");
  Localization::SetLanguage("es");
  EXPECT_EQ(Localization::Get("play"), "play");
  // With no file for Spanish or English the table stays empty, so the key itself is the last
  // resort.
  EXPECT_EQ(Localization::Count(), 0u);
}

TEST_F(LocalizationTest, BrokenTextsAreRefused) {
  ASSERT_TRUE(Localization::LoadText("en", R"({"a":"A"})"));
  EXPECT_FALSE(Localization::LoadText("en", "not json"));
  // Valid JSON, but not an object, so there are no keys to take texts from and it is refused like
  // broken text.
  EXPECT_FALSE(Localization::LoadText("en", R"(["a"])"));
  EXPECT_EQ(Localization::Get("a"), "A");  // the old table stays
  // One bad value does not reject the whole text: the load succeeds, "n" is left out with a log
  // line and "a" stays usable.
  ASSERT_TRUE(Localization::LoadText("en", R"({"a":"A","n":3})"));
  EXPECT_EQ(Localization::Count(), 1u);  // the number is skipped
  EXPECT_EQ(LinesWith("\"n\""), 1);
}

class LocalizedTextTest : public LocalizationTest {
 protected:
  tz::Engine engine;
  tz::Text* text = nullptr;
  tz::LocalizedText* loc = nullptr;
  // The object is put together inside Build so that the key is in place before the component
  // starts. The first text then appears with the first tick.
  void Make(const std::string& key) {
    engine.Build([&] {
      tz::GameObject* o = engine.CreateObject("Label");
      text = o->AddComponent<tz::Text>();
      loc = o->AddComponent<tz::LocalizedText>();
      loc->key = key;
    });
  }
};

TEST_F(LocalizedTextTest, WritesOnStartOnKeyChangeAndOnLanguageChange) {
  Localization::SetDirectory(kI18nDir);
  Localization::SetLanguage("es");
  Make("retry");
  EXPECT_EQ(text->text, "");  // not before it starts
  engine.Tick();
  EXPECT_EQ(text->text, "Reintentar");

  // SetKey writes without waiting for a frame, whereas assigning the key field, as done next,
  // takes effect at the following tick.
  loc->SetKey("home");
  EXPECT_EQ(text->text, "Inicio");  // at once

  loc->key = "shop";
  engine.Tick();
  EXPECT_EQ(text->text, "Tienda");

  Localization::SetLanguage("en");
  engine.Tick();
  EXPECT_EQ(text->text, "Shop");

  // The component reacts to a changed key or language and does not compare the label's content, so
  // text written by other code stays until one of those changes.
  text->text = "scribbled";
  engine.Tick();
  EXPECT_EQ(text->text, "scribbled");  // nothing changed: no rewrite every frame
}

TEST_F(LocalizedTextTest, AMissingKeyShowsTheKeyAndLogsOnceAcrossFrames) {
  // Loading a small English table makes "ghost" a missing key rather than a sign of missing files.
  ASSERT_TRUE(Localization::LoadText("en", R"({"a":"A"})"));
  Make("ghost");
  for (int i = 0; i < 10; ++i) engine.Tick();
  EXPECT_EQ(text->text, "ghost");
  EXPECT_EQ(LinesWith("ghost"), 1);
}

TEST_F(LocalizedTextTest, WithoutATextItLogsOnce) {
  ASSERT_TRUE(Localization::LoadText("en", R"({"a":"A"})"));
  tz::LocalizedText* bare = nullptr;
  engine.Build([&] { bare = engine.CreateObject("Bare")->AddComponent<tz::LocalizedText>(); });
  bare->key = "a";
  for (int i = 0; i < 10; ++i) engine.Tick();
  // A direct SetKey also runs into the missing Text, and must not log it again after the ten
  // ticks.
  bare->SetKey("a");
  EXPECT_EQ(LinesWith("has no Text"), 1);
}

}  // namespace

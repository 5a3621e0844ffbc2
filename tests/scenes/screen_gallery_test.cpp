// Every screen of the game, as a player reaches it, in Spanish and in English:
// each is rendered and written to build/screenshots/screens/<lang>/<name>.png
// to be looked at.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "combat/CofreAd.h"
#include "core/TheManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ui.h"
#include "platform/engine/VirtualScreen.h"
#include "platform/framework/CheckPoint.h"
#include "platform/framework/Pause.h"
#include "platform/render/Font.h"
#include "platform/render/Png.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/SpriteBank.h"
#include "platform/render/Utf8.h"
#include "platform/services/AdCard.h"
#include "platform/services/Localization.h"
#include "ScreenAudit.h"
#include "scenes/ScreenLayout.h"
#include "presentation/UiStyle.h"
#include "scenes/ChestQuestion.h"
#include "scenes/EndingScene.h"
#include "scenes/WorldObjects.h"
#include "scenes/Scenes.h"

namespace {

// Steers the game into a named state, draws it, saves the picture and then audits the live objects
// behind it. A Shot's setup drives a Gallery through loads, pushes and clicks; the tests render
// that engine into a reused bitmap and hand the same engine to the checks. Each shot gets its own
// Gallery, so preferences and open screens do not carry over. Language and pause state are static,
// which is why construction sets the one and clears the other. Preferences have to be stored
// before a setup loads its scene.
struct Gallery {
  // Declared before the engine because the engine's configuration points to it; members are
  // destroyed in reverse order, so the store outlives its user.
  tz::MemoryPrefStore store;
  std::unique_ptr<tz::Engine> engine;

  explicit Gallery(const std::string& lang, int width = tz::VirtualScreen::kDesignWidth) {
    // Done before the engine exists, since a pause left by an earlier test would otherwise hold
    // this one still.
    tz::Pause::Clear();
    tz::EngineConfig cfg{&store};
    engine = std::make_unique<tz::Engine>(cfg);
    tazu::Configure(*engine, tazu::GameSettings{});
    tz::Localization::SetLanguage(lang);
    tazu::RegisterScenes(*engine);
    tz::SetVirtualWidth(*engine, width);
  }
  // The static pause state outlives the engine, so a shot that ends in the pause menu must not
  // pass it on.
  ~Gallery() { tz::Pause::Clear(); }
  // A failed ASSERT returns from this helper alone: the rest of the shot's setup and the render
  // still run. The default of 30 ticks is half a second at 60 ticks a second.
  void Load(const char* scene, int ticks = 30) {
    ASSERT_TRUE(engine->LoadSceneNow(scene)) << scene;
    Run(ticks);
  }
  void Run(int ticks) {
    for (int i = 0; i < ticks; ++i) engine->Tick();
  }
  // Calls the button directly instead of sending pointer input and ignores the result, so a
  // refused click shows up just in later steps or in the picture. The ticks afterwards let the
  // screen react.
  void Click(const char* path, int ticks = 20) {
    tz::GameObject* o = engine->FindPath(path);
    ASSERT_NE(o, nullptr) << path;
    auto* b = o->GetComponent<tz::Button>();
    ASSERT_NE(b, nullptr) << path;
    b->Click();
    Run(ticks);
  }
  // The pushed screen's root is named after its layout, so its parts are then reached by paths
  // such as "Screen:settings/Settings/TabData".
  void Push(const char* layout, int ticks = 20) {
    ASSERT_NE(tazu::ScreenStack::Of(*engine).Push(layout), nullptr) << layout;
    Run(ticks);
  }
};

// The name is also the picture's file name and the key looked up in kPhoneShots, so it must be
// unique: a duplicate would overwrite the earlier picture. The setup receives a Gallery with no
// scene loaded yet, which leaves room to store preferences first.
struct Shot {
  const char* name;
  std::function<void(Gallery&)> setup;
};

// Built once and shared by both passes of the gallery test. The setups keep no state between calls
// and each loads its own scene, so they can run in any order and more than once.
const std::vector<Shot>& Shots() {
  static const std::vector<Shot> shots = {
      {"consent", [](Gallery& g) { g.Load(tazu::kConsentScene); }},
      {"main_menu", [](Gallery& g) { g.Load("StartScreenTazu"); }},
      {"settings", [](Gallery& g) { g.Load("StartScreenTazu"); g.Push("settings"); }},
      {"confirm_reset", [](Gallery& g) { g.Load("StartScreenTazu"); g.Push("settings"); g.Push("confirm_reset"); }},
      {"quit_confirm", [](Gallery& g) { g.Load("StartScreenTazu"); g.Push("quit_confirm"); }},
      {"privacy", [](Gallery& g) { g.Load("StartScreenTazu"); g.Push("privacy"); }},
      {"daily", [](Gallery& g) { g.Load("StartScreenTazu"); g.Push("daily"); }},
      {"missions", [](Gallery& g) { g.Load("StartScreenTazu"); g.Push("missions"); }},
      {"settings_controls", [](Gallery& g) { g.Load("StartScreenTazu"); g.Push("settings"); g.Click("Screen:settings/Settings/TabControls"); }},
      {"settings_display", [](Gallery& g) { g.Load("StartScreenTazu"); g.Push("settings"); g.Click("Screen:settings/Settings/TabDisplay"); }},
      {"settings_assists", [](Gallery& g) { g.Load("StartScreenTazu"); g.Push("settings"); g.Click("Screen:settings/Settings/TabAssists"); }},
      {"settings_data", [](Gallery& g) {
         g.Load("StartScreenTazu");
         g.Push("settings");
         g.Click("Screen:settings/Settings/TabData");
         g.Click("Screen:settings/Settings/Pages/Data/Import");
       }},
      {"settings_keys", [](Gallery& g) {
         g.Load("StartScreenTazu");
         g.Push("settings");
         g.Click("Screen:settings/Settings/TabControls");
         g.Click("Screen:settings/Settings/Pages/Controls/Keys");
         g.Click("Screen:settings_keys/Keys/Grid/KeyJump");
       }},
      {"skill_tree", [](Gallery& g) { g.Load("StartScreenTazu"); g.Push("skill_tree"); }},
      {"skill_tree_found", [](Gallery& g) {
         // Stored before the load so that the screen is built from these values instead of a fresh
         // profile's.
         g.store.SetInt("Coins", 1250);
         g.store.SetInt("jupiter", 1);
         g.store.SetInt("dash", 3);
         g.Load("StartScreenTazu");
         g.Push("skill_tree");
       }},
      {"missions_claim", [](Gallery& g) {
         g.store.SetInt("totalStars", 16);
         g.store.SetString("Mision1", "unlocked");
         g.Load("StartScreenTazu");
         g.Push("missions");
       }},
      {"daily_claimed", [](Gallery& g) {
         g.Load("StartScreenTazu");
         g.Push("daily");
         g.Click("Screen:daily/Daily/Calendar/Claim");
       }},
      {"touch_layout", [](Gallery& g) { g.Load("StartScreenTazu"); g.Push("touch_layout"); }},
      {"equipment_shop", [](Gallery& g) { g.Load("StartScreenTazu"); g.Click("UI/Shop"); }},
      {"coin_shop", [](Gallery& g) { g.Load("StartScreenTazu"); g.Click("UI/Coins"); }},
      {"offer", [](Gallery& g) {
         // The clicks are those of coin_shop; this stored count is the one difference between the
         // two shots.
         g.store.SetInt("timesPlayed", 5);
         g.Load("StartScreenTazu");
         g.Click("UI/Coins");
       }},
      {"equipment_shop_helmets", [](Gallery& g) {
         g.store.SetInt("Coins", 90);
         g.Load("StartScreenTazu");
         g.Click("UI/Shop");
         g.Click("Shops/Anchor/ShopPanel/TabHelmets");
         g.Click("Shops/Anchor/ShopPanel/Items/Helmets/Item3");
       }},
      {"wardrobe", [](Gallery& g) { g.Load("Armario"); }},
      {"wardrobe_market", [](Gallery& g) {
         g.Load("Armario");
         g.Click("UI/TabShirts");
         g.Click("UI/Shirts/Next");
         g.Click("UI/Shirts/Buy");
       }},
      {"level_menu", [](Gallery& g) { g.Load("Niveles", 80); }},
      {"level_menu_world2", [](Gallery& g) { g.Load("Niveles", 80); g.Click("Menu/Next"); }},
      {"level_details", [](Gallery& g) { g.Load("Niveles", 80); g.Click("Menu/World1/Level1/Button"); }},
      {"npc_dialogue", [](Gallery& g) { g.Load("Level 2", 80); }},  // the villager stands by the start
      {"home", [](Gallery& g) { g.Load("Inicio"); }},
      {"game_over", [](Gallery& g) { g.Load("GameOver"); }},
      {"loading", [](Gallery& g) { g.Load("LoadingScreen", 2); }},
      {"level1", [](Gallery& g) { g.Load("Level 1", 80); }},
      {"love_message", [](Gallery& g) {
         g.Load("Level 1", 80);
         // Puts the player on the zone instead of walking there. The 90 ticks that follow, a
         // second and a half, give the scene time to show its message.
         if (tz::GameObject* zone = g.engine->Find("LoveZone")) g.engine->Find("Player")->SetPosition(zone->position());
         g.Run(90);
       }},
      {"boss_fight", [](Gallery& g) {
         g.Load("Level 1", 80);
         // The boss is spawned by hand, so the shot does not depend on the player reaching an
         // arena.
         g.engine->Build([&] { g.engine->Instantiate(tazu::MakeArenaBossPrefab(1, 10, 25, 7, 100), {14, 1, 0}); });
         g.Run(20);
       }},
      {"pause_menu", [](Gallery& g) {
         g.Load("Level 1", 80);
         // Held for one tick and then released, so the game sees a single press; the ten ticks
         // after it let the menu open.
         g.engine->input().SetButton(tazu::ScreenStack::kBackButton, true);
         g.Run(1);
         g.engine->input().SetButton(tazu::ScreenStack::kBackButton, false);
         g.Run(10);
       }},
      {"end_panel", [](Gallery& g) {
         g.Load("Level 1", 80);
         TheManager::_instance->DisableUi();
         g.Run(150);
       }},
      {"level_shop", [](Gallery& g) {
         g.Load("Level 1", 80);
         TheManager::_instance->DisableUi();
         // The end panel must exist before its Shop button can be found, so this waits the same
         // 150 ticks as end_panel does.
         g.Run(150);
         g.Click("Panels/Anchor/EndPanel/Shop", 30);
       }},
      {"chest_question", [](Gallery& g) {
         g.Load("Level 1", 80);
         auto* chest = g.engine->FindObjectOfType<CofreAd>();
         ASSERT_NE(chest, nullptr);
         // Opens the question for a chest found by type instead of walking into one, so moving the
         // level's chests does not break the shot.
         tazu::ChestQuestion::Ask(*g.engine, chest);
         g.Run(20);
       }},
      {"revive_panel", [](Gallery& g) {
         g.Load("Level 1", 80);
         TheManager::_instance->RevivirOption();
         g.Run(30);
       }},
      {"ad_rewarded", [](Gallery& g) {
         g.Load("StartScreenTazu");
         tz::AdCard::Open(*g.engine, tz::AdCard::Kind::Rewarded, 5, [](tz::AdCard::Result) {});
         tz::AdCard::MakeBanner(*g.engine);
         g.Run(20);
       }},
      {"ad_interstitial", [](Gallery& g) {
         g.Load("Level 1", 80);
         tz::AdCard::Open(*g.engine, tz::AdCard::Kind::Interstitial, 5, [](tz::AdCard::Result) {});
         g.Run(20);
       }},
      {"ending", [](Gallery& g) { g.Load(tazu::kEndingScene, 60); }},
      {"ending_credits", [](Gallery& g) { g.Load(tazu::kEndingScene, 60 * 14); }},
  };
  return shots;
}

// Every text of a screen fits its box and reads against what is behind it;
// no panel sits on another without a shade between. Returns the lowest
// contrast found, as a share of what its size needs (1: just enough).
struct Lowest {
  // Starts high so that the first measured text replaces it. If no text could be measured,
  // contrast and needed stay 0 and the gallery prints 0.0:1.
  double share = 99;  // contrast as a share of what its size needs (1: just enough)
  double contrast = 0, needed = 0;
  std::string text;
};

// Goes through texts, stacked panels and then buttons. Nothing here stops at the first fault, so
// one call reports every problem it finds on the screen.
Lowest ExpectReadable(tz::Engine& engine, tz::SceneRenderer& renderer, const tz::Font& font, const std::string& what) {
  audit::ScreenReport rep = audit::Audit(engine, renderer, font);
  Lowest lowest;
  for (const audit::TextReport& t : rep.texts) {
    EXPECT_TRUE(t.fits) << what << ": \"" << t.text << "\" does not fit its box (" << t.path << ")";
    // Checks decoded characters, not bytes: an accented letter takes two bytes in UTF-8 but needs
    // one glyph. A line break is exempt because it draws nothing.
    for (char32_t c : tz::DecodeUtf8All(t.text))
      EXPECT_TRUE(c == U'\n' || font.HasGlyph(c)) << what << ": \"" << t.text << "\" has a letter the font lacks (U+"
                                                  << std::hex << static_cast<uint32_t>(c) << std::dec << ")";
    // A text whose contrast could not be measured has still been checked for size and glyphs; it
    // just takes no part in the ranking.
    if (!t.read) continue;
    EXPECT_GE(t.contrast, t.needed) << what << ": \"" << t.text << "\" (" << t.path << ")";
    // Ranks by share, not by raw contrast: 5:1 where 4.5 is needed (1.11) is nearer to failing
    // than 4:1 where 3 is needed (1.33).
    if (t.contrast / t.needed < lowest.share) lowest = {t.contrast / t.needed, t.contrast, t.needed, t.text};
  }
  for (const std::string& st : rep.unshadedStacks) ADD_FAILURE() << what << ": " << st << " with no shade between";
  // The buttons a player can press now: each a finger's size (28 px, 48 dp on a
  // phone), none touching another, and at most one primary action.
  // Those of the top screen: drawn after the last shade.
  std::vector<std::pair<int, tz::GameObject*>> canvases;
  for (tz::Canvas* c : engine.Get<tz::RenderList>().RootCanvases(engine))
    if (c->gameObject()->activeInHierarchy()) canvases.push_back({c->sortOrder, c->gameObject()});
  // Stable, so canvases with equal sortOrder keep the order they were listed in. Swapping them
  // could put a button on the wrong side of a shade.
  std::stable_sort(canvases.begin(), canvases.end(), [](auto& a, auto& b) { return a.first < b.first; });
  std::vector<tz::GameObject*> order;
  // Each call appends to the same list, which ends up holding the objects of all active canvases
  // from back to front.
  for (auto& [sort, root] : canvases) audit::DrawOrder(root, order);
  std::vector<tz::Button*> buttons;
  for (tz::GameObject* o : order) {
    // A shade covers what was drawn before it, so the buttons gathered so far are dropped: menu
    // button, shade, dialog button leaves the dialog button. Clearing comes before the button
    // test, so a shade that is itself a button stays in the list.
    if (audit::IsShade(o, tz::VirtualWidth(engine))) buttons.clear();
    if (auto* b = o->GetComponent<tz::Button>(); b && b->IsActiveAndEnabled() && b->visible) buttons.push_back(b);
  }
  tz::GameObject* modal = engine.ui().modalRoot.Get();
  int primaries = 0;
  for (size_t i = 0; i < buttons.size(); ++i) {
    const tz::Rect r = buttons[i]->ScreenRect();
    const std::string name = audit::PathOf(buttons[i]->gameObject());
    EXPECT_GE(std::min(r.w, r.h), 28) << what << ": " << name << " is " << r.w << "x" << r.h;
    // Starting at i + 1 compares each pair once and keeps a button from being compared with
    // itself.
    for (size_t j = i + 1; j < buttons.size(); ++j) {
      const tz::Rect q = buttons[j]->ScreenRect();
      // Widening one of the two by 2 on each side demands a gap: with r ending at 100, a button
      // starting at 101 grows back to 99 and fails, while one starting at 103 grows to 101 and
      // passes.
      const tz::Rect grown{q.x - 2, q.y - 2, q.w + 4, q.h + 4};
      EXPECT_FALSE(r.Overlaps(grown)) << what << ": " << name << " and " << audit::PathOf(buttons[j]->gameObject())
                                      << " have no room between them";
    }
    // With a modal open, a primary button counts just when it is the modal or lies inside it; with
    // none, all collected buttons count. Size and spacing are checked either way.
    const bool live = !modal || buttons[i]->gameObject() == modal || buttons[i]->gameObject()->IsChildOf(modal);
    primaries += live && tazu::ui::LookOf(*buttons[i]) == tazu::ui::ButtonLook::Primary;
  }
  EXPECT_LE(primaries, 1) << what << ": more than one primary button";
  return lowest;
}

// The words of a text: runs of letters (accented ones too), those of two
// letters or more (single letters are units and key names: "s", "x", "C").
std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> out;
  std::string cur;
  auto flush = [&] {
    // Counts letters after decoding: a lone "é" is two bytes but one letter and is dropped, while
    // "él" is kept.
    if (tz::DecodeUtf8All(cur).size() >= 2) out.push_back(cur);
    cur.clear();
  };
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    // Bytes from 0x80 up belong to multi-byte UTF-8 characters and are kept whole, so "¡Hola" is
    // one word including its mark. That still matches because the translation file is split by
    // this same function. The unsigned cast matters: where char is signed, such bytes would be
    // negative and fail the test.
    if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u >= 0x80) cur += c;
    else flush();
  }
  // A text that ends in a letter has no separator after it, so its last word is added here.
  flush();
  return out;
}

// Every word of the language's translation file.
const std::set<std::string>& TranslatedWords(const std::string& lang) {
  static std::map<std::string, std::set<std::string>> cache;
  // Creates an empty set on the first request for a language; being empty is what triggers the
  // load below. References into a std::map stay valid as others are added, so returning one is
  // sound.
  auto& words = cache[lang];
  if (words.empty()) {
    std::ifstream in(std::string(TAZU_ASSET_DIR) + "/i18n/" + lang + ".json");
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    for (auto& [key, value] : doc.items())
      if (value.is_string())
        for (std::string& w : Words(value.get<std::string>())) words.insert(w);
  }
  return words;
}

// Every word shown comes from the translation file of the language in use, so
// no text is fixed in one language in the code or a layout.
void ExpectTranslated(tz::Engine& engine, const std::string& lang, const std::string& what) {
  const std::set<std::string>& words = TranslatedWords(lang);
  for (tz::Canvas* c : engine.Get<tz::RenderList>().RootCanvases(engine)) {
    std::vector<tz::GameObject*> order;
    audit::DrawOrder(c->gameObject(), order);
    for (tz::GameObject* o : order) {
      auto* t = o->GetComponent<tz::Text>();
      // Hidden or disabled texts are skipped, so a placeholder that is not shown may hold
      // anything.
      if (!t || !t->IsActiveAndEnabled() || !t->visible) continue;
      // Words are looked up singly, so a text joined from several translations or filled with
      // numbers passes. The match is case-sensitive.
      for (const std::string& w : Words(t->text))
        EXPECT_TRUE(words.count(w)) << what << ": \"" << w << "\" of \"" << t->text << "\" is no word of " << lang
                                    << ".json (" << audit::PathOf(o) << ")";
    }
  }
}

// Log lines of a screen that name a fault of its layout or its wiring.
void ExpectCleanLog(const tz::LogCapture& log, const std::string& what) {
  // Faults are recognised by fragments of their messages, so rewording one of those log messages
  // means updating this list too.
  for (const std::string& line : log.Lines())
    if (line.find("UI layout") != std::string::npos || line.find("no button") != std::string::npos ||
        line.find("is missing") != std::string::npos || line.find("UI action") != std::string::npos)
      ADD_FAILURE() << what << ": " << line;
}

// The screens at a phone's width (915x412 gives a view 598 wide): anchored
// parts move to the edges, the rest stays centred, and everything still reads.
const std::vector<const char*> kPhoneShots = {"main_menu", "settings", "pause_menu", "end_panel", "level1",
                                             "level_menu", "equipment_shop", "wardrobe", "missions"};

TEST(ScreenGallery, EveryScreenInBothLanguages) {
  tz::SpriteBank sprites;
  sprites.LoadDir(std::string(TAZU_ASSET_DIR) + "/sprites");
  tz::Font font;
  font.Load(std::string(TAZU_ASSET_DIR) + "/fonts/font.txt");
  tz::SceneRenderer renderer(sprites, font);
  tz::Bitmap frame(tz::SceneRenderer::kWidth, tz::SceneRenderer::kHeight);
  for (const char* lang : {"es", "en"}) {
    const std::string dir = std::string(TAZU_SOURCE_DIR) + "/build/screenshots/screens/" + lang;
    std::filesystem::create_directories(dir);
    for (const Shot& s : Shots()) {
      SCOPED_TRACE(std::string(lang) + "/" + s.name);
      const std::string what = std::string(lang) + "/" + s.name;
      // Created before the Gallery so that messages logged while the engine is configured and its
      // scenes are registered are captured as well.
      tz::LogCapture log;
      Gallery g(lang);
      s.setup(g);
      renderer.Render(*g.engine, frame);
      // Written before the checks, so the picture is there to look at when one of them fails.
      tz::WritePng(frame, dir + "/" + s.name + ".png");
      const Lowest lowest = ExpectReadable(*g.engine, renderer, font, what);
      ExpectTranslated(*g.engine, lang, what);
      ExpectCleanLog(log, what);
      std::printf("contrast %s: lowest %.1f:1 (needs %.1f) \"%s\"\n", what.c_str(), lowest.contrast, lowest.needed,
                  lowest.text.c_str());
    }
  }
  const int phone = tz::VirtualScreen::WidthFor(915, 412);
  const std::string dir = std::string(TAZU_SOURCE_DIR) + "/build/screenshots/screens/phone";
  std::filesystem::create_directories(dir);
  for (const Shot& s : Shots()) {
    // The std::string makes this compare characters; two const char* values would be compared by
    // address.
    if (std::find(kPhoneShots.begin(), kPhoneShots.end(), std::string(s.name)) == kPhoneShots.end()) continue;
    const std::string what = "phone/" + std::string(s.name);
    Gallery g("en", phone);
    // Stored before the setup runs, so the scenes it loads find the touch buttons already switched
    // on.
    g.store.SetInt("settings.touchButtons", 1);
    s.setup(g);
    renderer.Render(*g.engine, frame);
    tz::WritePng(frame, dir + "/" + s.name + ".png");
    ExpectReadable(*g.engine, renderer, font, what);
  }
}

}  // namespace

namespace {

// The HUD along the levels whose backdrops and objects crowd it: at every
// checkpoint, with the touch buttons up as on a phone, it reads and fits.
TEST(ScreenGallery, TheHudReadsAlongTheLevels) {
  tz::SpriteBank sprites;
  sprites.LoadDir(std::string(TAZU_ASSET_DIR) + "/sprites");
  tz::Font font;
  font.Load(std::string(TAZU_ASSET_DIR) + "/fonts/font.txt");
  tz::SceneRenderer renderer(sprites, font);
  tz::Bitmap frame(tz::SceneRenderer::kWidth, tz::SceneRenderer::kHeight);
  const std::string dir = std::string(TAZU_SOURCE_DIR) + "/build/screenshots/screens/levels";
  std::filesystem::create_directories(dir);
  for (int level : {1, 4, 5, 6, 9, 11, 13, 15, 17}) {
    const std::string scene = "Level " + std::to_string(level);
    Gallery g("es");
    g.store.SetInt("settings.touchButtons", 1);
    // The player is dropped at spots that may lie beside hazards. A death there would bring a
    // respawn or the revive panel, and the picture would no longer show the intended spot.
    g.store.SetInt("settings.invincible", 1);
    g.Load(scene.c_str(), 80);
    std::vector<tz::Vec3> spots;
    // Looks at root objects alone; a checkpoint placed under a parent would not be visited.
    for (tz::GameObject* r : g.engine->roots())
      if (r->GetComponent<tz::CheckPoint>()) spots.push_back(r->position());
    if (tz::GameObject* fin = g.engine->Find("Finish")) spots.push_back(fin->position());
    // Left to right, so the number in a picture's name follows the way through the level.
    std::sort(spots.begin(), spots.end(), [](const tz::Vec3& a, const tz::Vec3& b) { return a.x < b.x; });
    ASSERT_FALSE(spots.empty()) << scene;
    tz::GameObject* player = g.engine->Find("Player");
    ASSERT_NE(player, nullptr) << scene;
    for (size_t i = 0; i < spots.size(); ++i) {
      // Half a unit above the spot, so the player settles onto the ground during the 45 ticks
      // instead of starting inside it.
      player->SetPosition(spots[i] + tz::Vec3{0, 0.5f, 0});
      g.Run(45);
      // A spot where the HUD is absent or hidden has nothing to check. Its number is still used
      // up, so the picture names can have gaps.
      if (!g.engine->FindPath("HUD") || !g.engine->FindPath("HUD")->activeInHierarchy()) continue;
      const std::string what = scene + " at spot " + std::to_string(i + 1);
      renderer.Render(*g.engine, frame);
      tz::WritePng(frame, dir + "/level" + std::to_string(level) + "_" + std::to_string(i + 1) + ".png");
      ExpectReadable(*g.engine, renderer, font, what);
    }
  }
}

}  // namespace

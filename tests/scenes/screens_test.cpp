// The level's screens built from their layouts: HUD, controls, pause menu,
// end and revive panels, game over and loading screen.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <set>

#include "core/GameOptions.h"
#include "core/GameSignals.h"
#include "core/TheManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ui.h"
#include "platform/framework/Pause.h"
#include "platform/render/Font.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/SpriteBank.h"
#include "platform/services/AdCard.h"
#include "platform/services/Localization.h"
#include "scenes/ScreenLayout.h"
#include "scenes/Scenes.h"

namespace {

constexpr float kBannerStrip = 25;  // y 0..24 belongs to the ad banner

double Linear(float c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
double Luminance(tz::Tint t) { return 0.2126 * Linear(t.r) + 0.7152 * Linear(t.g) + 0.0722 * Linear(t.b); }
double Contrast(tz::Tint a, tz::Tint b) {
  double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colour in the middle of a sprite, as text drawn over it meets it.
tz::Tint SpriteMiddle(const char* name) {
  static tz::SpriteBank bank = [] {
    tz::SpriteBank b;
    b.LoadDir(std::string(TAZU_ASSET_DIR) + "/sprites");
    return b;
  }();
  const tz::Sprite* s = bank.Find(name);
  if (!s) return tz::Tint::White();
  tz::Color c = s->At(s->w / 2, s->h / 2);
  return tz::Tint::Rgb(c.r, c.g, c.b);
}

void Walk(tz::GameObject* o, const std::function<void(tz::GameObject*)>& fn) {
  fn(o);
  for (tz::GameObject* c : o->children()) Walk(c, fn);
}

struct ScreenCase {
  const char* layout;
  bool wholeScreenBelowStrip;  // HUD and controls: nothing of them under the banner
  int buttons;
};
const ScreenCase kScreens[] = {{"hud", true, 0},          {"controls", true, 0},     {"hud_skills", true, 0},
                               {"pause_menu", false, 5},
                               {"end_panel", false, 5},   {"revive_panel", false, 2}, {"game_over", false, 2},
                               {"loading", false, 0},     {"settings", false, 21},   {"confirm_reset", false, 2},
                               {"quit_confirm", false, 2}, {"touch_layout", false, 2}, {"npc_dialogue", true, 0}};

// Every screen reads without a complaint and keeps its controls (and the HUD
// all of itself) out of the banner strip.
TEST(Screens, BuildCleanlyAndKeepOutOfTheBannerStrip) {
  for (const ScreenCase& s : kScreens) {
    tz::Engine engine;
    tz::Localization::SetDirectory(std::string(TAZU_ASSET_DIR) + "/i18n");
    tazu::RegisterPhoneLayouts();
    tz::LogCapture log;
    tz::GameObject* root = tazu::BuildLayout(engine, s.layout);
    ASSERT_NE(root, nullptr) << s.layout;
    for (const std::string& line : log.Lines()) ADD_FAILURE() << s.layout << ": " << line;
    int buttons = 0;
    Walk(root, [&](tz::GameObject* o) {
      bool control = o->GetComponent<tz::Button>() != nullptr;
      buttons += control;
      if (control || (s.wholeScreenBelowStrip && o != root)) {
        EXPECT_GE(o->position().y, kBannerStrip) << s.layout << ": " << o->name();
      }
    });
    EXPECT_EQ(buttons, s.buttons) << s.layout;
  }
}

// The touch buttons read on any ground at the default opacity: a rim (a dark
// and a light ring) that stands out 3:1 from the ground on every side, and an
// icon that stands out 3:1 from the button's disc.
TEST(Screens, TouchButtonsReadOnAnyGround) {
  tz::SpriteBank bank;
  bank.LoadDir(std::string(TAZU_ASSET_DIR) + "/sprites");
  const float opacity = tazu::options::kTouchOpacity.def / 100.f;
  auto over = [&](tz::Tint ground, tz::Color c) {
    const float a = c.a / 255.f * opacity;
    auto mix = [&](float g, uint8_t v) { return g * (1 - a) + v / 255.f * a; };
    return tz::Tint{mix(ground.r, c.r), mix(ground.g, c.g), mix(ground.b, c.b), 1};
  };
  const tz::Tint grounds[] = {tz::Tint::White(), tz::Tint::Rgb(0, 0, 0), tz::Tint::Rgb(110, 180, 230),
                              tz::Tint::Rgb(90, 170, 60), tz::Tint::Rgb(150, 100, 60), tz::Tint::Rgb(62, 44, 92)};
  for (const char* name : {"touch.left", "touch.right", "touch.jump", "touch.fire", "touch.particula", "touch.pause",
                           "touch.zoomin", "touch.zoomout", "touch.dash", "touch.jupiter", "touch.firebolt"}) {
    const tz::Sprite* s = bank.Find(name);
    ASSERT_NE(s, nullptr) << name;
    const tz::Color disc = s->At(4, s->h / 2);  // just inside the rim
    for (const tz::Tint& g : grounds) {
      // From each side inward, the rim's first two pixels.
      const int mid = s->w / 2;
      for (auto [x0, y0, dx, dy] : {std::tuple{0, mid, 1, 0}, {s->w - 1, mid, -1, 0}, {mid, 0, 0, 1}, {mid, s->h - 1, 0, -1}}) {
        int x = x0, y = y0;
        while (s->At(x, y).a == 0) x += dx, y += dy;
        const double rim = std::max(Contrast(over(g, s->At(x, y)), g), Contrast(over(g, s->At(x + dx, y + dy)), g));
        EXPECT_GE(rim, 3.0) << name << " rim from " << x0 << "," << y0;
      }
      double icon = 0;
      for (int y = 6; y < s->h - 6; ++y)
        for (int x = 6; x < s->w - 6; ++x)
          if (s->At(x, y).a > 0) icon = std::max(icon, Contrast(over(g, s->At(x, y)), over(g, disc)));
      EXPECT_GE(icon, 3.0) << name << " icon";
    }
  }
}

// Text on the tan panels and on buttons reads at a contrast of 4.5:1 or more.
TEST(Screens, PanelTextHasEnoughContrast) {
  const tz::Tint panel = SpriteMiddle("panel"), button = SpriteMiddle("button");
  auto check = [&](tz::GameObject* root, const std::string& what) {
    int texts = 0;
    Walk(root, [&](tz::GameObject* o) {
      auto* t = o->GetComponent<tz::Text>();
      if (!t) return;
      ++texts;
      bool onButton = o->parent() && o->parent()->GetComponent<tz::Button>();
      EXPECT_GE(Contrast(t->color, onButton ? button : panel), 4.5) << what << ": " << o->name();
    });
    EXPECT_GT(texts, 2) << what;
  };
  for (const char* layout : {"end_panel", "revive_panel"}) {
    tz::Engine engine;
    check(tazu::BuildLayout(engine, layout), layout);
  }
  {
    // The end panel's title sits on the rating banner, whichever picture it shows.
    tz::Engine engine;
    tz::GameObject* title = tazu::BuildLayout(engine, "end_panel")->FindChild("Title");
    ASSERT_NE(title, nullptr);
    for (const char* b : {"banner.plain", "banner.star1", "banner.star2", "banner.star3"})
      EXPECT_GE(Contrast(title->GetComponent<tz::Text>()->color, SpriteMiddle(b)), 4.5) << b;
  }
  for (auto kind : {tz::AdCard::Kind::Rewarded, tz::AdCard::Kind::Interstitial}) {
    tz::Engine engine;
    tz::AdCard* card = tz::AdCard::Open(engine, kind, 3, [](tz::AdCard::Result) {});
    ASSERT_NE(card, nullptr);
    check(card->gameObject()->FindChild("Panel"), "ad card");
  }
  // The game-over title over the dimmed scene, as the renderer draws it.
  tz::Engine engine;
  tazu::RegisterScenes(engine);
  ASSERT_TRUE(engine.LoadSceneNow("GameOver"));
  engine.Tick();
  tz::SpriteBank sprites;
  sprites.LoadDir(std::string(TAZU_ASSET_DIR) + "/sprites");
  tz::Font font;
  font.Load(std::string(TAZU_ASSET_DIR) + "/fonts/font.txt");
  tz::Bitmap frame(tz::SceneRenderer::kWidth, tz::SceneRenderer::kHeight);
  tz::SceneRenderer(sprites, font).Render(engine, frame);
  tz::Color bg = frame.Get(2, frame.Height() - 2);
  tz::Text* title = engine.FindPath("Canvas/Title")->GetComponent<tz::Text>();
  EXPECT_GE(Contrast(title->color, tz::Tint::Rgb(bg.r, bg.g, bg.b)), 4.5) << "game over title";
}

class LevelScreens : public ::testing::Test {
 protected:
  void SetUp() override {
    tz::Pause::Clear();
    tazu::RegisterScenes(engine);
    ASSERT_TRUE(engine.LoadSceneNow("Level 1"));
    engine.Tick();
  }
  void TearDown() override {
    tz::Pause::Clear();
  }
  void RunFor(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) engine.Tick();
  }
  void PressBack() {
    engine.input().SetButton(tazu::ScreenStack::kBackButton, true);
    engine.Tick();
    engine.input().SetButton(tazu::ScreenStack::kBackButton, false);
    engine.Tick();
  }
  std::string Label(const char* path) { return engine.FindPath(path, true)->GetComponent<tz::Text>()->text; }
  tz::Engine engine;
  tz::LogCapture log;
};

// The HUD timer stops when the player reaches the finish, and the love message
// goes when the end panel opens.
TEST_F(LevelScreens, FinishStopsTheTimerAndTheEndPanelClearsTheLoveMessage) {
  RunFor(2.2f);
  EXPECT_EQ(Label("HUD/Timer"), "2 s");
  tz::GameObject* zone = engine.Find("LoveZone");
  ASSERT_NE(zone, nullptr);
  engine.Find("Player")->SetPosition(zone->position());
  RunFor(0.5f);
  std::string stopped = Label("HUD/Timer");
  EXPECT_TRUE(engine.FindPath("LoveMessage", true)->activeSelf());
  RunFor(3);
  EXPECT_EQ(Label("HUD/Timer"), stopped);

  ASSERT_NE(TheManager::_instance.Get(), nullptr);
  TheManager::_instance->DisableUi();
  RunFor(1);
  EXPECT_NE(engine.FindPath("Panels/Anchor/EndPanel/Next"), nullptr);
  EXPECT_FALSE(engine.FindPath("LoveMessage", true)->activeSelf());
}

// The rating banner follows the panel's stars: a picture per rating, the gold
// one shimmering without its shadow; 0 stars keep the plain ribbon. The
// continue button shows either way.
TEST_F(LevelScreens, EndPanelBannerShowsTheRating) {
  struct Case {
    bool kills, chests;
    const char* sprite;
  } cases[] = {{false, false, "banner.plain"}, {true, false, "banner.star1"},
               {false, true, "banner.star2"}, {true, true, "banner.star3"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sprite);
    ASSERT_TRUE(engine.LoadSceneNow("Level 1"));
    engine.Tick();
    TheManager* tm = TheManager::_instance.Get();
    ASSERT_NE(tm, nullptr);
    tm->_mobsRequeridos = tm->_cofresRequeridos = 1;
    tm->_mobsObtenidos = c.kills ? 1 : 0;
    tm->_cofresObtenidos = c.chests ? 1 : 0;
    tm->DisableUi();
    RunFor(0.5f);
    tz::GameObject* banner = engine.FindPath("Panels/Anchor/EndPanel/Banner");
    tz::GameObject* shadow = engine.FindPath("Panels/Anchor/EndPanel/BannerShadow");
    tz::GameObject* next = engine.FindPath("Panels/Anchor/EndPanel/Next", true);
    ASSERT_TRUE(banner && shadow && next);
    const bool three = c.kills && c.chests;
    EXPECT_EQ(banner->GetComponent<tz::Image>()->sprite, c.sprite);
    EXPECT_EQ(banner->GetComponent<tz::Image>()->material, three ? tz::kRainbowMaterial : "");
    EXPECT_EQ(shadow->GetComponent<tz::Image>()->IsActiveAndEnabled(), !three);
    EXPECT_TRUE(next->activeInHierarchy());
    EXPECT_TRUE(log.Contains("ewstrellas" + std::to_string(c.kills + 2 * c.chests)));
  }
}

// The back key opens and closes the pause menu; a screen on the stack is
// taken down first, without pausing.
TEST_F(LevelScreens, BackKeyPausesOrClosesTheTopScreen) {
  tz::GameObject* overlay = engine.FindPath("PauseOverlay", true);
  ASSERT_NE(overlay, nullptr);
  PressBack();
  EXPECT_TRUE(tz::Pause::IsPaused());
  EXPECT_TRUE(overlay->activeSelf());
  PressBack();
  EXPECT_FALSE(tz::Pause::IsPaused());
  EXPECT_FALSE(overlay->activeSelf());

  auto& stack = tazu::ScreenStack::Of(engine);
  ASSERT_NE(stack.Push("test_panel"), nullptr);
  PressBack();
  EXPECT_EQ(stack.Depth(), 0u);
  EXPECT_FALSE(tz::Pause::IsPaused());
  // The pause menu's own buttons: Resume un-pauses and hides it.
  PressBack();
  ASSERT_TRUE(tz::Pause::IsPaused());
  ASSERT_TRUE(engine.FindPath("PauseOverlay/Resume")->GetComponent<tz::Button>()->Click());
  engine.Tick();
  EXPECT_FALSE(tz::Pause::IsPaused());
  EXPECT_FALSE(overlay->activeSelf());
}

// A panel that opens mid-frame shows its translated text on its very first
// frame, not the fallback text of the layout.
TEST(Screens, LabelsAreTranslatedWhenBuilt) {
  tz::Engine engine;
  tz::Localization::SetDirectory(std::string(TAZU_ASSET_DIR) + "/i18n");
  tz::Localization::SetLanguage("en");
  tz::GameObject* root = tazu::BuildLayout(engine, "revive_panel");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->FindChild("Title")->GetComponent<tz::Text>()->text, tz::Localization::Get("revive_question"));
  EXPECT_NE(root->FindChild("Title")->GetComponent<tz::Text>()->text, "¿Revivir?");
}

// A headless run logs a link instead of opening a browser.
TEST(Screens, HeadlessRunsNeverOpenLinks) {
  tz::Engine engine;
  tz::LogCapture log;
  tazu::GameSettings settings;
  settings.headless = true;
  tazu::Configure(engine, settings);
  tz::ExternalLink::Open("https://play.example/store?id=tazu");
  EXPECT_TRUE(log.Has("headless: not opening https://play.example/store?id=tazu"));
}

// Every control of every layout, and of every scene as it loads, sits below
// the banner strip in screen space, hidden ones included (they show later).
// Row layouts are placed by their screens and checked there: the skill tree
// builds its rows when it opens, the shops, missions and level menu when their
// scene loads.
void ExpectControlsBelowTheStrip(tz::Engine& engine, const std::string& what) {
  for (tz::GameObject* root : engine.roots())
    Walk(root, [&](tz::GameObject* o) {
      if (auto* b = o->GetComponent<tz::Button>()) {
        EXPECT_GE(b->ScreenRect().MinY(), kBannerStrip) << what << ": " << o->name();
      }
    });
}

TEST(Screens, NoControlOfAnyLayoutOrSceneIsUnderTheBannerStrip) {
  tz::Localization::SetDirectory(std::string(TAZU_ASSET_DIR) + "/i18n");
  const std::set<std::string> rows = {"skill_row", "mission_row", "shop_item", "shop_action", "wardrobe_category",
                                     "level_cell"};
  int layouts = 0;
  for (const auto& f : std::filesystem::directory_iterator(std::string(TAZU_ASSET_DIR) + "/ui")) {
    if (f.path().extension() != ".json") continue;
    const std::string name = f.path().stem().string();
    if (rows.count(name)) continue;
    tz::Engine engine;
    tazu::RegisterScenes(engine);
    ASSERT_NE(tazu::BuildLayout(engine, name), nullptr) << name;
    engine.Tick();
    ExpectControlsBelowTheStrip(engine, name);
    ++layouts;
  }
  EXPECT_GT(layouts, 15);
  tz::Engine engine;
  tazu::RegisterScenes(engine);
  for (const std::string& scene : engine.scenes().Names()) {
    ASSERT_TRUE(engine.LoadSceneNow(scene)) << scene;
    engine.Tick();
    ExpectControlsBelowTheStrip(engine, scene);
  }
}

// The skill tree's rows, built when it opens, stay inside its box.
TEST(Screens, SkillTreeRowsStayInsideTheirBox) {
  tz::Localization::SetDirectory(std::string(TAZU_ASSET_DIR) + "/i18n");
  tz::Engine engine;
  tazu::RegisterScenes(engine);
  ASSERT_NE(tazu::BuildLayout(engine, "skill_tree"), nullptr);
  engine.Tick();
  tz::GameObject* box = engine.FindPath("UI/Tree/Box", true);
  tz::GameObject* rows = engine.FindPath("UI/Tree/Rows", true);
  ASSERT_NE(box, nullptr);
  ASSERT_NE(rows, nullptr);
  const tz::Rect inside = box->GetComponent<tz::Image>()->ScreenRect();
  int buys = 0;
  Walk(rows, [&](tz::GameObject* o) {
    auto* e = o->GetComponent<tz::Image>();
    if (!e) return;
    const tz::Rect r = e->ScreenRect();
    EXPECT_TRUE(r.MinX() >= inside.MinX() && r.MaxX() <= inside.MaxX() && r.MinY() >= inside.MinY() &&
                r.MaxY() <= inside.MaxY())
        << o->parent()->name() << "/" << o->name();
    buys += o->GetComponent<tz::Button>() != nullptr;
  });
  EXPECT_EQ(buys, 5);
}

}  // namespace

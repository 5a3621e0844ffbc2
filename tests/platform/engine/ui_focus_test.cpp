// Keyboard and gamepad focus over the UI buttons.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Ui.h"

using namespace tz;

namespace {

class UiFocusTest : public ::testing::Test {
 protected:
  Engine engine;
  std::map<std::string, int> clicks;

  GameObject* MakeCanvas(const char* name, int order, bool navigable = true) {
    GameObject* c = engine.CreateObject(name);
    auto* cv = c->AddComponent<Canvas>();
    cv->sortOrder = order;
    cv->navigable = navigable;
    return c;
  }
  Button* MakeButton(GameObject* parent, const std::string& name, float x, float y) {
    GameObject* o = engine.CreateObject(name, parent);
    o->SetLocalPosition({x, y});
    auto* b = o->AddComponent<Button>();
    b->size = {40, 20};
    b->AddListener([this, name] { ++clicks[name]; });
    return b;
  }
  // Down for one tick, then released.
  void Press(const char* button) {
    engine.input().Tap(button);
    engine.Tick();
    engine.Tick();
  }
  std::string FocusName() {
    Button* b = engine.ui().Focused();
    return b ? b->gameObject()->name() : "";
  }
};

// A 2 x 2 grid: the first key shows the focus top-left, the arrows move it to
// the neighbour that way (and stay at the edge), Submit clicks it.
TEST_F(UiFocusTest, ArrowsMoveTheFocusAndSubmitPresses) {
  GameObject* c = MakeCanvas("Menu", 0);
  MakeButton(c, "B", 200, 50);
  MakeButton(c, "A", 100, 50);
  MakeButton(c, "C", 100, 120);
  MakeButton(c, "D", 200, 120);
  engine.Tick();
  EXPECT_EQ(FocusName(), "");  // nothing shows before a key
  Press("Right");
  EXPECT_EQ(FocusName(), "A");
  struct Step {
    const char* key;
    const char* expect;
  } steps[] = {{"Right", "B"}, {"Right", "B"}, {"Down", "D"}, {"Left", "C"}, {"Up", "A"}, {"Up", "A"}};
  for (const Step& s : steps) {
    Press(s.key);
    EXPECT_EQ(FocusName(), s.expect) << s.key;
  }
  EXPECT_TRUE(clicks.empty());
  Press("Submit");
  EXPECT_EQ(clicks["A"], 1);
  // A pointer press hides the focus; the next key shows it again where it was.
  engine.input().PushPointer({1, 5, 5, PointerPhase::Down});
  engine.Tick();
  EXPECT_EQ(FocusName(), "");
  engine.input().PushPointer({1, 5, 5, PointerPhase::Up});
  Press("Submit");
  EXPECT_EQ(clicks["A"], 1);  // shown, not pressed
  EXPECT_EQ(FocusName(), "A");
}

// The focus skips hidden, disabled and non-navigable buttons and stays on the
// topmost canvas that has something to press; a modal root holds it.
TEST_F(UiFocusTest, FocusStaysOnTheScreenOnTop) {
  GameObject* hud = MakeCanvas("HUD", 50, false);
  MakeButton(hud, "PauseButton", 10, 10);
  GameObject* menu = MakeCanvas("Menu", 0);
  MakeButton(menu, "Play", 100, 100);
  Button* off = MakeButton(menu, "Off", 100, 140);
  off->interactable = false;
  MakeButton(menu, "Hidden", 100, 180)->gameObject()->SetActive(false);
  GameObject* panels = MakeCanvas("Panels", 40);  // on top, but nothing to press yet
  engine.Tick();
  Press("Down");
  EXPECT_EQ(FocusName(), "Play");
  Press("Down");
  EXPECT_EQ(FocusName(), "Play");

  // A panel opens on top: it takes the focus.
  MakeButton(panels, "Retry", 300, 100);
  MakeButton(panels, "Home", 300, 140)->firstFocus = true;
  engine.Tick();
  EXPECT_EQ(FocusName(), "Home");
  Press("Up");
  EXPECT_EQ(FocusName(), "Retry");

  // A modal card over everything.
  GameObject* card = MakeCanvas("Card", 900);
  MakeButton(card, "Skip", 200, 200);
  engine.ui().modalRoot = card;
  engine.Tick();
  EXPECT_EQ(FocusName(), "Skip");
  Press("Left");
  EXPECT_EQ(FocusName(), "Skip");
}

// Cancel presses the screen's cancel button: one marked cancel (the one drawn
// last), else one named Close, Back or Cancel; with none it does nothing.
TEST_F(UiFocusTest, CancelPressesTheBackButton) {
  GameObject* c = MakeCanvas("Menu", 0);
  MakeButton(c, "Play", 100, 100);
  engine.Tick();
  Press("Cancel");
  EXPECT_TRUE(clicks.empty());
  MakeButton(c, "Back", 10, 200);
  engine.Tick();
  Press("Cancel");
  EXPECT_EQ(clicks["Back"], 1);
  MakeButton(c, "Home", 400, 200)->cancel = true;
  engine.Tick();
  Press("Cancel");
  EXPECT_EQ(clicks["Home"], 1);
  EXPECT_EQ(clicks["Back"], 1);
}

// A key pressed and released between two ticks (a quick tap while a frame
// is slow) still moves the focus once.
TEST_F(UiFocusTest, QuickTapBetweenTicksCounts) {
  GameObject* c = MakeCanvas("Menu", 0);
  MakeButton(c, "A", 100, 50);
  MakeButton(c, "B", 200, 50);
  engine.Tick();
  Press("Right");
  ASSERT_EQ(FocusName(), "A");
  engine.input().SetButton("Right", true);
  engine.input().SetButton("Right", false);
  engine.Tick();
  EXPECT_EQ(FocusName(), "B");
}

}  // namespace

namespace {

// A menu that goes away and comes back (the pause menu) opens on its first
// button again, not where the focus was when it closed; while a screen takes
// the keys for itself, the focus keys do nothing.
TEST_F(UiFocusTest, AMenuShownAgainStartsOnItsFirstButton) {
  GameObject* hud = MakeCanvas("Hud", 0, false);
  MakeButton(hud, "Zoom", 400, 30);
  GameObject* pause = MakeCanvas("Pause", 10);
  MakeButton(pause, "Resume", 200, 100)->firstFocus = true;
  MakeButton(pause, "Menu", 200, 200);
  engine.Tick();
  Press("Down");
  EXPECT_EQ(FocusName(), "Resume");
  Press("Down");
  EXPECT_EQ(FocusName(), "Menu");
  pause->SetActive(false);
  engine.Tick();
  pause->SetActive(true);
  engine.Tick();
  EXPECT_EQ(FocusName(), "Resume");

  engine.ui().keysTaken = true;
  Press("Down");
  Press("Submit");
  EXPECT_EQ(FocusName(), "Resume");
  EXPECT_TRUE(clicks.empty());
  engine.ui().keysTaken = false;
  Press("Submit");
  EXPECT_EQ(clicks["Resume"], 1);
}

}  // namespace

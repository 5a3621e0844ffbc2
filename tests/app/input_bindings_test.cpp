/*
 * Pins the desktop input table: which game buttons each key, pad button and pad axis feeds.
 * Lookups go through the tz functions on one shared default table, and a separate test scans its
 * entries to see that they name real game buttons. The last test builds a second table from a set
 * of moved keys and checks what gives way and what stays. Expected lists are compared in order, so
 * the sequence of buttons on one key is part of what is fixed here.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "app/InputBindings.h"
#include "core/GameButtons.h"
#include "core/GameOptions.h"

namespace tazu {
namespace {

using Buttons = std::vector<std::string_view>;
// This is initialized before main runs, so DesktopBindings must be able to give its table that
// early, without SDL having been started by a test.
const tz::InputBindings& B = DesktopBindings();

TEST(DesktopBindings, Keyboard) {
  EXPECT_EQ(tz::ButtonsForKey(B, SDLK_LEFT), Buttons{"Left"});
  EXPECT_EQ(tz::ButtonsForKey(B, SDLK_RIGHT), Buttons{"Right"});
  // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
  // The up arrow also jumps, while up on the D-pad below gives only Up.
  EXPECT_EQ(tz::ButtonsForKey(B, SDLK_UP), (Buttons{"Up", "Jump"}));
  EXPECT_EQ(tz::ButtonsForKey(B, SDLK_DOWN), Buttons{"Down"});
  EXPECT_EQ(tz::ButtonsForKey(B, SDLK_c), (Buttons{"Jump", "Submit"}));
  EXPECT_EQ(tz::ButtonsForKey(B, SDLK_RETURN), Buttons{"Submit"});
  EXPECT_EQ(tz::ButtonsForKey(B, SDLK_KP_ENTER), Buttons{"Submit"});
  EXPECT_EQ(tz::ButtonsForKey(B, SDLK_v), Buttons{"Shoot"});
  EXPECT_EQ(tz::ButtonsForKey(B, SDLK_b), Buttons{"Fire"});
  EXPECT_EQ(tz::ButtonsForKey(B, SDLK_n), Buttons{"Jupiter"});
  EXPECT_EQ(tz::ButtonsForKey(B, SDLK_f), Buttons{"Particula"});
  EXPECT_EQ(tz::ButtonsForKey(B, SDLK_g), Buttons{"Dash"});
  EXPECT_EQ(tz::ButtonsForKey(B, SDLK_h), Buttons{"ThirdShoot"});
  EXPECT_EQ(tz::ButtonsForKey(B, SDLK_j), Buttons{"FourthShoot"});
  EXPECT_EQ(tz::ButtonsForKey(B, SDLK_k), Buttons{"SecondaryShoot"});
  EXPECT_EQ(tz::ButtonsForKey(B, SDLK_ESCAPE), (Buttons{"Pause", "Cancel"}));
  EXPECT_EQ(tz::ButtonsForKey(B, SDLK_LSHIFT), Buttons{"Dash"});
  EXPECT_EQ(tz::ButtonsForKey(B, SDLK_r), Buttons{"Reload"});
  EXPECT_TRUE(tz::ButtonsForKey(B, SDLK_F11).empty());
  // Debug keys never drive a game button.
  for (SDL_Keycode k : {SDLK_p, SDLK_q, SDLK_w, SDLK_a, SDLK_x, SDLK_z, SDLK_SPACE}) {
    EXPECT_TRUE(tz::ButtonsForKey(B, k).empty()) << SDL_GetKeyName(k);
    // The raw entries are searched as well, so a debug key may not sit in the table even with an
    // entry that the lookup would leave out.
    for (const auto& b : B.keys) EXPECT_NE(b.key, k);
  }
}

TEST(DesktopBindings, Gamepad) {
  EXPECT_EQ(tz::ButtonsForPadButton(B, SDL_CONTROLLER_BUTTON_DPAD_LEFT), Buttons{"Left"});
  EXPECT_EQ(tz::ButtonsForPadButton(B, SDL_CONTROLLER_BUTTON_DPAD_RIGHT), Buttons{"Right"});
  EXPECT_EQ(tz::ButtonsForPadButton(B, SDL_CONTROLLER_BUTTON_DPAD_UP), Buttons{"Up"});
  EXPECT_EQ(tz::ButtonsForPadButton(B, SDL_CONTROLLER_BUTTON_DPAD_DOWN), Buttons{"Down"});
  EXPECT_EQ(tz::ButtonsForPadButton(B, SDL_CONTROLLER_BUTTON_A), (Buttons{"Jump", "Submit"}));
  EXPECT_EQ(tz::ButtonsForPadButton(B, SDL_CONTROLLER_BUTTON_X), Buttons{"Shoot"});
  EXPECT_EQ(tz::ButtonsForPadButton(B, SDL_CONTROLLER_BUTTON_B), (Buttons{"Fire", "Cancel"}));
  EXPECT_EQ(tz::ButtonsForPadButton(B, SDL_CONTROLLER_BUTTON_Y), Buttons{"Jupiter"});
  EXPECT_EQ(tz::ButtonsForPadButton(B, SDL_CONTROLLER_BUTTON_LEFTSHOULDER), Buttons{"Particula"});
  EXPECT_EQ(tz::ButtonsForPadButton(B, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER), Buttons{"Dash"});
  EXPECT_EQ(tz::ButtonsForPadButton(B, SDL_CONTROLLER_BUTTON_START), Buttons{"Pause"});
  EXPECT_EQ(tz::ButtonsForPadButton(B, SDL_CONTROLLER_BUTTON_BACK), Buttons{"SecondaryShoot"});

  const tz::PadAxisBinding* x = tz::BindingForPadAxis(B, SDL_CONTROLLER_AXIS_LEFTX);
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(x->negative, "Left");
  EXPECT_EQ(x->positive, "Right");
  EXPECT_FLOAT_EQ(x->threshold, 0.4f);
  const tz::PadAxisBinding* y = tz::BindingForPadAxis(B, SDL_CONTROLLER_AXIS_LEFTY);
  ASSERT_NE(y, nullptr);
  EXPECT_EQ(y->negative, "Up");  // stick up is negative in SDL
  EXPECT_EQ(y->positive, "Down");
  // SDL triggers rest at zero and move only towards positive values, so the positive side is the
  // one that matters.
  const tz::PadAxisBinding* lt = tz::BindingForPadAxis(B, SDL_CONTROLLER_AXIS_TRIGGERLEFT);
  const tz::PadAxisBinding* rt = tz::BindingForPadAxis(B, SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
  ASSERT_NE(lt, nullptr);
  ASSERT_NE(rt, nullptr);
  EXPECT_EQ(lt->positive, "ThirdShoot");
  EXPECT_EQ(rt->positive, "FourthShoot");
  // An axis without a binding gives null, so a caller has to test the pointer before reading it.
  EXPECT_EQ(tz::BindingForPadAxis(B, SDL_CONTROLLER_AXIS_RIGHTX), nullptr);
}

// Every button a table feeds is one of the game's.
TEST(DesktopBindings, FeedOnlyGameButtons) {
  for (const auto& k : B.keys) EXPECT_TRUE(IsGameButton(k.button)) << k.button;
  for (const auto& p : B.padButtons) EXPECT_TRUE(IsGameButton(p.name)) << p.name;
  for (const auto& a : B.padAxes) {
    // An empty name means that this direction feeds no button, so only names that are present are
    // checked.
    if (!a.negative.empty()) {
      EXPECT_TRUE(IsGameButton(a.negative)) << a.negative;
    }
    if (!a.positive.empty()) {
      EXPECT_TRUE(IsGameButton(a.positive)) << a.positive;
    }
  }
}

}  // namespace
}  // namespace tazu

namespace tazu {
namespace {

// The window's table with moved keys: the moved button's default key gives way
// to the chosen one, its other keys stay, and the menus keep theirs.
TEST(DesktopBindings, MovedKeysFeedTheirButtons) {
  tz::KeyRemap remap;
  // The first two moves cross over default keys: K normally feeds SecondaryShoot, and C feeds Jump
  // and Submit. Afterwards K must feed only Jump, and C must feed SecondaryShoot while keeping
  // Submit for the menus.
  remap.moved = {{"Jump", "K"}, {"SecondaryShoot", "C"}, {"Dash", "LeftCtrl"}};
  const tz::InputBindings b = DesktopBindings(remap);
  EXPECT_EQ(tz::ButtonsForKey(b, SDLK_k), Buttons{"Jump"});
  EXPECT_EQ(tz::ButtonsForKey(b, SDLK_c), (Buttons{"SecondaryShoot", "Submit"}));
  // Jump has two default keys, C and the up arrow. Only C gives way to K, and the arrow still
  // jumps.
  EXPECT_EQ(tz::ButtonsForKey(b, SDLK_UP), (Buttons{"Up", "Jump"}));
  EXPECT_EQ(tz::ButtonsForKey(b, SDLK_LCTRL), Buttons{"Dash"});
  // Dash likewise loses G to the left Ctrl key but keeps its other default, the left Shift key.
  EXPECT_TRUE(tz::ButtonsForKey(b, SDLK_g).empty());
  EXPECT_EQ(tz::ButtonsForKey(b, SDLK_LSHIFT), Buttons{"Dash"});
  // The pad is not moved, and with nothing moved the table is the default one.
  EXPECT_EQ(tz::ButtonsForPadButton(b, SDL_CONTROLLER_BUTTON_A), (Buttons{"Jump", "Submit"}));
  const tz::InputBindings d = DesktopBindings(tz::KeyRemap{});
  for (const auto& k : DesktopBindings().keys) EXPECT_EQ(tz::ButtonsForKey(d, k.key), tz::ButtonsForKey(B, k.key));
  // Every key the chooser may give has a keycode, and names SDL agrees with.
  for (std::string_view name : options::BindableKeys()) EXPECT_NE(SdlKeyNamed(name), 0) << name;
  EXPECT_EQ(SdlKeyNamed("F12"), SDLK_F12);
  EXPECT_EQ(SdlKeyNamed("RightAlt"), SDLK_RALT);
  // SDL itself has a keycode for F13, but the name is not accepted here and gives zero just like a
  // made-up one.
  EXPECT_EQ(SdlKeyNamed("F13"), 0);
  EXPECT_EQ(SdlKeyNamed("Nope"), 0);
}

}  // namespace
}  // namespace tazu

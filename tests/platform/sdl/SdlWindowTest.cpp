// Runs a real window on SDL's dummy video driver and feeds it synthetic
// events, checking what reaches Input.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/sdl/SdlWindow.h"

namespace tz {
namespace {

class SdlWindowSmoke : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "dummy", 1);
    // The dummy window never gets keyboard focus; let pads report anyway.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (!_window.Open("tazu test", 480, 270, 3)) GTEST_SKIP() << "no video driver";
  }

  void Key(SDL_Keycode sym, bool down, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
  }
  void Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.which = which;
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.which = which;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
    }
    SDL_PushEvent(&e);
  }
  bool Pump() {
    bool r = _window.PumpEvents(_input);
    _input.Latch();
    return r;
  }

  SdlWindow _window;
  Input _input;
};

TEST_F(SdlWindowSmoke, KeysFeedButtonsAndRawKeys) {
  std::vector<uint32_t> frame(480 * 270, 0xFF0000FFu);
  _window.Present(frame.data(), 480, 270);

  Key(SDLK_UP, true);
  Key(SDLK_p, true);
  EXPECT_TRUE(Pump());
  EXPECT_TRUE(_input.GetButtonDown("Jump"));
  EXPECT_TRUE(_input.GetButtonDown("Up"));
  EXPECT_TRUE(_input.GetKeyDown("P"));
  EXPECT_FALSE(_input.GetButton("Pause"));

  // C also feeds Jump: letting go of Up keeps Jump held.
  Key(SDLK_c, true);
  Key(SDLK_UP, false);
  Pump();
  EXPECT_TRUE(_input.GetButton("Jump"));
  EXPECT_FALSE(_input.GetButtonDown("Jump"));
  EXPECT_TRUE(_input.GetButtonUp("Up"));
  Key(SDLK_c, false);
  Pump();
  EXPECT_TRUE(_input.GetButtonUp("Jump"));

  // Losing focus lets go of everything.
  Key(SDLK_ESCAPE, true);
  Pump();
  EXPECT_TRUE(_input.GetButton("Pause"));
  EXPECT_TRUE(_input.GetKey("Escape"));
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  SDL_PushEvent(&focus);
  Pump();
  EXPECT_FALSE(_input.GetButton("Pause"));
  EXPECT_FALSE(_input.GetKey("Escape"));
  EXPECT_FALSE(_input.GetKey("P"));

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_FALSE(Pump());
}

TEST_F(SdlWindowSmoke, MouseBecomesPointerZeroInVirtualPixels) {
  const Viewport vp = _window.CurrentViewport();
  ASSERT_GE(vp.scale, 1);
  // Assumes window points equal output pixels, true on the dummy driver.
  const int cx = vp.x + 100 * vp.scale + vp.scale / 2;
  const int cy = vp.y + 50 * vp.scale;
  Mouse(SDL_MOUSEMOTION, cx, cy);  // not held: no pointer
  Mouse(SDL_MOUSEBUTTONDOWN, cx, cy);
  Mouse(SDL_MOUSEMOTION, cx + vp.scale * 10, cy);
  Mouse(SDL_MOUSEBUTTONUP, cx + vp.scale * 10, cy);
  // Mouse events synthesized from touch are dropped.
  Mouse(SDL_MOUSEBUTTONDOWN, cx, cy, SDL_TOUCH_MOUSEID);
  Pump();
  const auto& p = _input.Pointers();
  ASSERT_EQ(p.size(), 3u);
  EXPECT_EQ(p[0].id, 0);
  EXPECT_EQ(p[0].phase, PointerPhase::Down);
  EXPECT_NEAR(p[0].x, 100, 0.51);
  EXPECT_NEAR(p[0].y, 50, 0.01);
  EXPECT_EQ(p[1].phase, PointerPhase::Move);
  EXPECT_NEAR(p[1].x, 110, 0.51);
  EXPECT_EQ(p[2].phase, PointerPhase::Up);
}

TEST_F(SdlWindowSmoke, FingersGetSmallPointerIds) {
  auto finger = [](Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID touch = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    SDL_PushEvent(&e);
  };
  finger(SDL_FINGERDOWN, 9001, 0.5f, 0.5f);
  finger(SDL_FINGERDOWN, 42, 0.25f, 0.5f);
  finger(SDL_FINGERUP, 9001, 0.5f, 0.5f);
  finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f);  // reuses the freed id 1
  finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f, SDL_MOUSE_TOUCHID);  // from the mouse: dropped
  Pump();
  const auto& p = _input.Pointers();
  ASSERT_EQ(p.size(), 4u);
  EXPECT_EQ(p[0].id, 1);
  EXPECT_EQ(p[0].phase, PointerPhase::Down);
  EXPECT_NEAR(p[0].x, 240, 1.0);
  EXPECT_NEAR(p[0].y, 135, 1.0);
  EXPECT_EQ(p[1].id, 2);
  EXPECT_EQ(p[2].id, 1);
  EXPECT_EQ(p[2].phase, PointerPhase::Up);
  EXPECT_EQ(p[3].id, 1);
  EXPECT_EQ(p[3].phase, PointerPhase::Down);
}

TEST_F(SdlWindowSmoke, VirtualGamepadHotPlug) {
  const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER,
                                              SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
  if (index < 0) GTEST_SKIP() << "no virtual joystick: " << SDL_GetError();
  LogCapture log;
  Pump();  // device added
  ASSERT_TRUE(log.Contains("sdl: gamepad connected"));
  SDL_Joystick* js = SDL_JoystickOpen(index);
  ASSERT_NE(js, nullptr);

  SDL_JoystickSetVirtualButton(js, SDL_CONTROLLER_BUTTON_A, 1);
  SDL_JoystickSetVirtualAxis(js, SDL_CONTROLLER_AXIS_LEFTX, -30000);
  Pump();
  EXPECT_TRUE(_input.GetButton("Jump"));
  EXPECT_TRUE(_input.GetButton("Left"));
  EXPECT_FALSE(_input.GetButton("Right"));

  // Small deflection is inside the dead zone.
  SDL_JoystickSetVirtualAxis(js, SDL_CONTROLLER_AXIS_LEFTX, 8000);
  Pump();
  EXPECT_FALSE(_input.GetButton("Left"));
  EXPECT_FALSE(_input.GetButton("Right"));

  // Unplugging lets go of what the pad held.
  SDL_JoystickClose(js);
  SDL_JoystickDetachVirtual(index);
  Pump();
  EXPECT_TRUE(log.Has("sdl: gamepad disconnected"));
  EXPECT_FALSE(_input.GetButton("Jump"));
}

TEST(SdlWindow, ClosedWindowIsHarmless) {
  SdlWindow w;
  Input input;
  EXPECT_FALSE(w.PumpEvents(input));
  w.Present(nullptr, 0, 0);
  w.SetTitle("x");
  w.ToggleFullscreen();
  EXPECT_FALSE(w.Minimized());
  w.Close();
}

}  // namespace
}  // namespace tz

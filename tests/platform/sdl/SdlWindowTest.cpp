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

// A small table of the window's own: the game's tables are tested with the game.
constexpr KeyBinding kKeys[] = {{SDLK_UP, "Up"}, {SDLK_UP, "Jump"}, {SDLK_c, "Jump"}, {SDLK_ESCAPE, "Pause"}};
constexpr PadButtonBinding kPadButtons[] = {{SDL_CONTROLLER_BUTTON_A, "Jump"}};
constexpr PadAxisBinding kPadAxes[] = {{SDL_CONTROLLER_AXIS_LEFTX, "Left", "Right", 0.4f}};
constexpr InputBindings kBindings{kKeys, kPadButtons, kPadAxes};

class SdlWindowSmoke : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "dummy", 1);
    // The dummy window never gets keyboard focus; let pads report anyway.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (!_window.Open("tazu test", 480, 270, 3)) GTEST_SKIP() << "no video driver";
    _window.SetBindings(kBindings);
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

TEST_F(SdlWindowSmoke, UnchangedFramesAreNotPresentedAgain) {
  std::vector<uint32_t> frame(480 * 270, 0xff112233u);
  EXPECT_TRUE(_window.Present(frame.data(), 480, 270));
  EXPECT_FALSE(_window.Present(frame.data(), 480, 270));
  frame[1234] = 0xff000000u;
  EXPECT_TRUE(_window.Present(frame.data(), 480, 270));
  EXPECT_FALSE(_window.Present(frame.data(), 480, 270));
  // The window being uncovered or resized asks for the frame again.
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_EXPOSED;
  SDL_PushEvent(&e);
  Pump();
  EXPECT_TRUE(_window.Present(frame.data(), 480, 270));
  EXPECT_FALSE(_window.Present(frame.data(), 480, 270));
}

TEST(SdlPresent, UpscaleFillsBlocksBarsAndClips) {
  // A 2x2 frame: red, green / blue, white (bytes R,G,B,A).
  const uint32_t rgba[4] = {0xff0000ffu, 0xff00ff00u, 0xffff0000u, 0xffffffffu};
  const PixelLayout xrgb{16, 8, 0, 0};
  const uint32_t R = 0xff0000, G = 0x00ff00, B = 0x0000ff, W = 0xffffff, K = 0;
  struct Case {
    int dstW, dstH;
    Viewport vp;
    std::vector<uint32_t> want;
  };
  const Case cases[] = {
      // Scale 2 centred in 6x4: one black column each side.
      {6, 4, {1, 0, 4, 4, 2}, {K, R, R, G, G, K, K, R, R, G, G, K, K, B, B, W, W, K, K, B, B, W, W, K}},
      // Scale 1 in a window smaller than the frame: shifted and clipped.
      {1, 1, {-1, -1, 2, 2, 1}, {W}},
      // Scale 3, bars above and below, right part clipped.
      {4, 8, {0, 1, 6, 6, 3}, {K, K, K, K, R, R, R, G, R, R, R, G, R, R, R, G,
                               B, B, B, W, B, B, B, W, B, B, B, W, K, K, K, K}},
  };
  for (const Case& c : cases) {
    std::vector<uint32_t> dst(static_cast<size_t>(c.dstW * c.dstH), 0x12345678u);
    UpscaleInto(rgba, 2, 2, c.vp, xrgb, reinterpret_cast<uint8_t*>(dst.data()), c.dstW, c.dstH, c.dstW * 4);
    EXPECT_EQ(dst, c.want) << c.dstW << "x" << c.dstH;
  }
  // The alpha bits of the output format are set; no frame gives black.
  std::vector<uint32_t> dst(4, 0);
  UpscaleInto(rgba, 2, 2, {0, 0, 2, 2, 1}, PixelLayout{0, 8, 16, 0xff000000u},
              reinterpret_cast<uint8_t*>(dst.data()), 2, 2, 8);
  EXPECT_EQ(dst, (std::vector<uint32_t>{0xff0000ffu, 0xff00ff00u, 0xffff0000u, 0xffffffffu}));
  UpscaleInto(nullptr, 2, 2, {0, 0, 2, 2, 1}, xrgb, reinterpret_cast<uint8_t*>(dst.data()), 2, 2, 8);
  EXPECT_EQ(dst, std::vector<uint32_t>(4, 0));
}

TEST(SdlPresent, SoftwareGlRenderersAreRecognised) {
  for (const char* name : {"llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe", "Software Rasterizer",
                           "SwiftShader Device", "Mesa X11 swrast"})
    EXPECT_TRUE(IsSoftwareGl(name)) << name;
  for (const char* name : {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", "NVIDIA GeForce GTX 1060/PCIe/SSE2",
                           "AMD Radeon RX 580 (radeonsi, polaris10)", ""})
    EXPECT_FALSE(IsSoftwareGl(name)) << name;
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

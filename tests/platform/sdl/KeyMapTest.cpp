#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/sdl/KeyMap.h"
#include "platform/sdl/SdlWindow.h"

namespace tz {
namespace {

using Buttons = std::vector<std::string_view>;

TEST(KeyMap, RawKeyNames) {
  EXPECT_EQ(KeyNameFor(SDLK_p), "P");
  EXPECT_EQ(KeyNameFor(SDLK_q), "Q");
  EXPECT_EQ(KeyNameFor(SDLK_w), "W");
  EXPECT_EQ(KeyNameFor(SDLK_a), "A");
  EXPECT_EQ(KeyNameFor(SDLK_x), "X");
  EXPECT_EQ(KeyNameFor(SDLK_z), "Z");
  EXPECT_EQ(KeyNameFor(SDLK_SPACE), "Space");
  EXPECT_EQ(KeyNameFor(SDLK_ESCAPE), "Escape");
  EXPECT_EQ(KeyNameFor(SDLK_F11), "F11");
  EXPECT_EQ(KeyNameFor(SDLK_RETURN), "Return");
  EXPECT_EQ(KeyNameFor(SDLK_KP_ENTER), "Return");
  EXPECT_EQ(KeyNameFor(SDLK_0), "0");
  EXPECT_EQ(KeyNameFor(SDLK_9), "9");
  // Letters agree with SDL's own names.
  for (SDL_Keycode k = SDLK_a; k <= SDLK_z; ++k) EXPECT_EQ(KeyNameFor(k), SDL_GetKeyName(k));
  // The arrows and the modifiers too, so the key chooser can take them.
  EXPECT_EQ(KeyNameFor(SDLK_LSHIFT), "LeftShift");
  EXPECT_EQ(KeyNameFor(SDLK_RCTRL), "RightCtrl");
  EXPECT_EQ(KeyNameFor(SDLK_LEFT), "Left");
  EXPECT_EQ(KeyNameFor(SDLK_DOWN), "Down");
  EXPECT_TRUE(KeyNameFor(SDLK_CAPSLOCK).empty());
}

TEST(ButtonSources, HeldWhileAnySourceHolds) {
  using K = ButtonSources::Kind;
  ButtonSources s;
  const uint64_t up = ButtonSources::Source(K::Key, 0, SDLK_UP);
  const uint64_t c = ButtonSources::Source(K::Key, 0, SDLK_c);
  const uint64_t padA = ButtonSources::Source(K::PadButton, 7, SDL_CONTROLLER_BUTTON_A);

  EXPECT_TRUE(s.Set("Jump", up, true));   // off -> on
  EXPECT_FALSE(s.Set("Jump", c, true));   // still on
  EXPECT_FALSE(s.Set("Jump", up, true));  // same source twice changes nothing
  EXPECT_FALSE(s.Set("Jump", up, false));
  EXPECT_TRUE(s.Held("Jump"));
  EXPECT_TRUE(s.Set("Jump", c, false));  // last source gone
  EXPECT_FALSE(s.Held("Jump"));
  EXPECT_FALSE(s.Set("Jump", c, false));  // release of a released button
  EXPECT_FALSE(s.Set("Never", c, false));

  // Unplugging a pad drops only that pad's sources.
  EXPECT_TRUE(s.Set("Jump", padA, true));
  EXPECT_TRUE(s.Set("Dash", ButtonSources::Source(K::PadAxis, 7, 3), true));
  EXPECT_FALSE(s.Set("Dash", ButtonSources::Source(K::PadButton, 8, 1), true));
  EXPECT_TRUE(s.Set("Left", ButtonSources::Source(K::Key, 0, SDLK_LEFT), true));
  const ButtonSources::Kind pad[] = {K::PadButton, K::PadAxis};
  auto released = s.DropDevice(7, pad);
  EXPECT_EQ(released, std::vector<std::string>{"Jump"});
  EXPECT_FALSE(s.Held("Jump"));
  EXPECT_TRUE(s.Held("Dash"));  // pad 8 still holds it
  EXPECT_TRUE(s.Held("Left"));
}

TEST(Viewport, LargestIntegerScaleCentred) {
  Viewport v = ComputeViewport(1440, 810, 480, 270);
  EXPECT_EQ(v.scale, 3);
  EXPECT_EQ(v.x, 0);
  EXPECT_EQ(v.y, 0);
  EXPECT_EQ(v.w, 1440);
  EXPECT_EQ(v.h, 810);

  // 1920x1080 fits 4x exactly.
  v = ComputeViewport(1920, 1080, 480, 270);
  EXPECT_EQ(v.scale, 4);
  EXPECT_EQ(v.x, 0);
  EXPECT_EQ(v.y, 0);

  // Wide window: height limits to 2x, bars left and right.
  v = ComputeViewport(1600, 600, 480, 270);
  EXPECT_EQ(v.scale, 2);
  EXPECT_EQ(v.w, 960);
  EXPECT_EQ(v.h, 540);
  EXPECT_EQ(v.x, 320);
  EXPECT_EQ(v.y, 30);

  // Tall window: width limits.
  v = ComputeViewport(1000, 2000, 480, 270);
  EXPECT_EQ(v.scale, 2);
  EXPECT_EQ(v.x, 20);
  EXPECT_EQ(v.y, (2000 - 540) / 2);

  // Smaller than the virtual screen: scale 1, centred, clipped.
  v = ComputeViewport(400, 200, 480, 270);
  EXPECT_EQ(v.scale, 1);
  EXPECT_EQ(v.w, 480);
  EXPECT_EQ(v.h, 270);
  EXPECT_EQ(v.x, -40);
  EXPECT_EQ(v.y, -35);

  // Degenerate sizes do not divide by zero.
  v = ComputeViewport(0, 0, 480, 270);
  EXPECT_EQ(v.scale, 1);
  v = ComputeViewport(800, 600, 0, 0);
  EXPECT_EQ(v.w, 0);
}

TEST(Viewport, WindowToVirtual) {
  const Viewport v = ComputeViewport(1600, 600, 480, 270);  // x 320, y 30, scale 2
  VirtualPoint p = WindowToVirtual(v, 320, 30);
  EXPECT_TRUE(p.inside);
  EXPECT_FLOAT_EQ(p.x, 0);
  EXPECT_FLOAT_EQ(p.y, 0);

  p = WindowToVirtual(v, 320 + 2 * 100.5f, 30 + 2 * 42);
  EXPECT_TRUE(p.inside);
  EXPECT_FLOAT_EQ(p.x, 100.5f);
  EXPECT_FLOAT_EQ(p.y, 42);

  // On the left bar: clamped to the edge and flagged outside.
  p = WindowToVirtual(v, 10, 300);
  EXPECT_FALSE(p.inside);
  EXPECT_FLOAT_EQ(p.x, 0);
  EXPECT_FLOAT_EQ(p.y, (300 - 30) / 2.0f);

  // Past the right/bottom edge: stays strictly inside the screen.
  p = WindowToVirtual(v, 1599, 599);
  EXPECT_FALSE(p.inside);
  EXPECT_LT(p.x, 480);
  EXPECT_GT(p.x, 479.9f);
  EXPECT_LT(p.y, 270);

  // Clipped window: the centre of the window is the centre of the screen.
  const Viewport small = ComputeViewport(400, 200, 480, 270);
  p = WindowToVirtual(small, 200, 100);
  EXPECT_TRUE(p.inside);
  EXPECT_FLOAT_EQ(p.x, 240);
  EXPECT_FLOAT_EQ(p.y, 135);
}

}  // namespace
}  // namespace tz

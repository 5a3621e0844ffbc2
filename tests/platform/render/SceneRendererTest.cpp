#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Ui.h"
#include "platform/render/Font.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/SpriteBank.h"

namespace tz {
namespace {

// A 4x4 red square with its pivot at the top-left.
SpriteBank OneSprite() {
  SpriteBank bank;
  Sprite s;
  s.name = "box";
  s.w = s.h = 4;
  s.pixels.assign(16, Color(255, 0, 0));
  bank.Add(s);
  return bank;
}

struct Scene {
  Engine engine;
  GameObject* cam = nullptr;
  GameObject* box = nullptr;
  Scene(int zoom) {
    cam = engine.CreateObject("cam");
    auto* c = cam->AddComponent<Camera2D>();
    c->background = c->backgroundBottom = Tint::Rgb(0, 0, 255);
    c->pixelZoom = zoom;
    box = engine.CreateObject("box");
    box->AddComponent<SpriteRenderer>()->sprite = "box";
  }
};

int RedPixels(const Bitmap& b) {
  int n = 0;
  for (const Color& c : b.Pixels()) n += c == Color(255, 0, 0);
  return n;
}

TEST(SceneRendererTest, SpritesShowAtEveryZoomAndVanishOffView) {
  SpriteBank bank = OneSprite();
  Font font;
  for (int zoom : {1, 2, 3}) {
    Scene s(zoom);
    SceneRenderer r(bank, font);
    Bitmap frame;
    // Centred on the camera: a 4x4 art square, zoom x zoom screen pixels each.
    s.box->SetPosition(s.cam->position());
    r.Render(s.engine, frame);
    EXPECT_EQ(RedPixels(frame), 16 * zoom * zoom) << zoom;
    EXPECT_EQ(frame.Get(0, 0), Color(0, 0, 255)) << zoom;
    EXPECT_EQ(frame.Get(479, 269), Color(0, 0, 255)) << zoom;
    // Partly over the left edge: clipped, not dropped.
    s.box->SetPosition(s.cam->position() - Vec3(240.0f / zoom / 16 + 2.0f / 16, 0, 0));
    r.Render(s.engine, frame);
    EXPECT_EQ(RedPixels(frame), 8 * zoom * zoom) << zoom;
    // Far away, at absurd distances and at NaN: nothing drawn, nothing breaks.
    for (Vec3 far : {Vec3(40, 0, 0), Vec3(0, 2.5e9f, 0), Vec3(-3e38f, 3e38f, 0), Vec3(std::nanf(""), 0, 0)}) {
      s.box->SetPosition(far);
      r.Render(s.engine, frame);
      EXPECT_EQ(RedPixels(frame), 0) << zoom;
    }
    // The camera itself far away, with a tile layer in view of nothing.
    s.cam->SetPosition({1e10f, -1e10f, 0});
    auto* tiles = s.engine.CreateObject("tiles")->AddComponent<TileMapRenderer>();
    tiles->width = tiles->height = 4;
    tiles->sprites = {"box"};
    tiles->cells.assign(16, 1);
    r.Render(s.engine, frame);
    EXPECT_EQ(RedPixels(frame), 0) << zoom;
  }
}

}  // namespace
}  // namespace tz

#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Ui.h"
#include "platform/render/Font.h"
#include "platform/render/SceneRenderer.h"
#include "platform/engine/VirtualScreen.h"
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

// Two 4x4 squares, red and green, on the same spot at the same sorting order:
// the one later in the hierarchy covers the other.
struct Overlap {
  SpriteBank bank;
  Font font;
  Engine engine;
  GameObject* red = nullptr;
  GameObject* green = nullptr;
  Overlap() {
    Sprite s;
    s.w = s.h = 4;
    s.name = "red";
    s.pixels.assign(16, Color(255, 0, 0));
    bank.Add(s);
    s.name = "green";
    s.pixels.assign(16, Color(0, 255, 0));
    bank.Add(s);
    engine.CreateObject("cam")->AddComponent<Camera2D>();
    red = engine.CreateObject("red");
    red->AddComponent<SpriteRenderer>()->sprite = "red";
    green = engine.CreateObject("green");
    green->AddComponent<SpriteRenderer>()->sprite = "green";
  }
  // The colour on top at the camera's centre (the squares' top-left pixel).
  Color Top() {
    SceneRenderer r(bank, font);
    Bitmap frame;
    r.Render(engine, frame);
    return frame.Get(SceneRenderer::kWidth / 2, SceneRenderer::kHeight / 2);
  }
};

TEST(SceneRendererTest, EqualOrdersDrawInHierarchyOrderAsItChanges) {
  Overlap s;
  SceneRenderer r(s.bank, s.font);
  Bitmap frame;
  auto top = [&] {
    r.Render(s.engine, frame);  // the same renderer each time: its list is kept between frames
    return frame.Get(SceneRenderer::kWidth / 2, SceneRenderer::kHeight / 2);
  };
  const Color red(255, 0, 0), green(0, 255, 0);
  EXPECT_EQ(top(), green) << "the later root draws last";
  s.red->SetParent(s.green);  // a child draws over its parent
  EXPECT_EQ(top(), red);
  s.red->SetParent(nullptr);  // back among the roots, now the last one
  EXPECT_EQ(top(), red);
  s.red->SetActive(false);  // switched off: gone from the list
  EXPECT_EQ(top(), green);
  s.red->SetActive(true);
  EXPECT_EQ(top(), red);
  s.red->GetComponent<SpriteRenderer>()->SetEnabled(false);
  EXPECT_EQ(top(), green);
  s.green->GetComponent<SpriteRenderer>()->sortingOrder = -1;  // a lower order draws first
  s.red->GetComponent<SpriteRenderer>()->SetEnabled(true);
  EXPECT_EQ(top(), red);
  s.green->GetComponent<SpriteRenderer>()->sortingOrder = 1;
  EXPECT_EQ(top(), green) << "an order changed between frames counts at once";
  s.engine.Destroy(s.green);
  s.engine.Tick();
  EXPECT_EQ(top(), red);
  s.engine.Destroy(s.red);
  s.engine.Tick();
  EXPECT_NE(top(), red);
  EXPECT_NE(top(), green);
  EXPECT_EQ(s.engine.Get<RenderList>().World(s.engine).size(), 0u) << "destroyed drawables leave the list";
}

TEST(SceneRendererTest, ComponentsOfOneObjectDrawBeforeItsChildren) {
  Overlap s;
  // green's own second sprite comes before red, its child, at equal order.
  s.red->SetParent(s.green);
  s.green->AddComponent<SpriteRenderer>()->sprite = "green";
  EXPECT_EQ(s.Top(), Color(255, 0, 0));
  // A new sibling under green after red draws over it.
  GameObject* late = s.engine.CreateObject("late", s.green);
  late->AddComponent<SpriteRenderer>()->sprite = "green";
  EXPECT_EQ(s.Top(), Color(0, 255, 0));
}

TEST(SceneRendererTest, OnlyRootCanvasesDrawAndInRootOrderAtEqualSortOrder) {
  Overlap s;
  s.red->SetActive(false);
  s.green->SetActive(false);
  auto canvas = [&](const char* name, Tint color, GameObject* parent = nullptr) {
    GameObject* c = s.engine.CreateObject(name, parent);
    c->AddComponent<Canvas>();
    GameObject* fill = s.engine.CreateObject("Fill", c);
    auto* img = fill->AddComponent<Image>();
    img->size = {480, 270};
    img->color = color;
    return c;
  };
  GameObject* a = canvas("A", Tint::Rgb(255, 0, 0));
  GameObject* b = canvas("B", Tint::Rgb(0, 255, 0));
  EXPECT_EQ(s.Top(), Color(0, 255, 0)) << "the later root draws last";
  a->SetParent(b);  // A is drawn with B's tree, over B's fill
  EXPECT_EQ(s.Top(), Color(255, 0, 0));
  a->SetParent(nullptr);  // a root again, now the last one
  EXPECT_EQ(s.Top(), Color(255, 0, 0));
  b->GetComponent<Canvas>()->sortOrder = 1;  // a higher sort order draws on top
  EXPECT_EQ(s.Top(), Color(0, 255, 0));
  b->SetActive(false);
  EXPECT_EQ(s.Top(), Color(255, 0, 0));
}

// The frame is as wide as the engine's virtual screen (480 unless set).
TEST(SceneRendererWidth, TheFrameIsAsWideAsTheScreen) {
  Engine engine;
  SpriteBank sprites;
  Font font;
  SceneRenderer renderer(sprites, font);
  Bitmap frame(1, 1);
  renderer.Render(engine, frame);
  EXPECT_EQ(frame.Width(), 480);
  EXPECT_EQ(frame.Height(), 270);
  SetVirtualWidth(engine, 600);
  renderer.Render(engine, frame);
  EXPECT_EQ(frame.Width(), 600);
  EXPECT_EQ(frame.Height(), 270);
}

}  // namespace
}  // namespace tz

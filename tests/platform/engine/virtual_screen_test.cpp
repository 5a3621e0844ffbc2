// The virtual screen follows the display's aspect: its width, the centred
// canvases and the nodes anchored to an edge.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Ui.h"
#include "platform/engine/VirtualScreen.h"

namespace tz {
namespace {

TEST(VirtualScreen, WidthFollowsTheAspectWithinItsRange) {
  struct Case {
    double w, h;
    int want;
  } cases[] = {
      {1920, 1080, 480},  // 16:9, the layouts' own
      {2532, 1170, 584},  // 19.5:9
      {915, 412, 598},    // a 20:9 phone in CSS pixels
      {2400, 1080, 600},  // 20:9
      {1280, 800, 480},   // a 16:10 tablet keeps 480 (bars above and below)
      {1024, 768, 480},   // 4:3
      {3840, 1080, 640},  // 32:9: no wider than 640
      {0, 0, 480},        // not laid out yet
      {412, 915, 480},    // portrait
  };
  for (const Case& c : cases) EXPECT_EQ(VirtualScreen::WidthFor(c.w, c.h), c.want) << c.w << "x" << c.h;
}

TEST(VirtualScreen, CanvasesCentreAndAnchorsKeepToTheirEdges) {
  Engine engine;
  GameObject* canvas = nullptr;
  GameObject *left = nullptr, *right = nullptr, *strip = nullptr, *middle = nullptr;
  engine.Build([&] {
    canvas = engine.CreateObject("UI");
    canvas->AddComponent<Canvas>();
    auto node = [&](const char* name, float x, float w, UiAnchor::Edge* edge) {
      GameObject* o = engine.CreateObject(name, canvas);
      o->SetLocalPosition({x, 10});
      o->AddComponent<Image>()->size = {w, 10};
      if (edge) o->AddComponent<UiAnchor>()->edge = *edge;
      return o;
    };
    UiAnchor::Edge l = UiAnchor::Edge::Left, r = UiAnchor::Edge::Right, s = UiAnchor::Edge::Stretch;
    left = node("Left", 6, 20, &l);
    right = node("Right", 450, 24, &r);
    strip = node("Strip", 0, 480, &s);
    middle = node("Middle", 200, 80, nullptr);
  });
  auto rect = [](GameObject* o) { return o->GetComponent<Image>()->ScreenRect(); };
  EXPECT_FLOAT_EQ(rect(middle).x, 200);  // 480: as built
  SetVirtualWidth(engine, 584);
  EXPECT_EQ(VirtualWidth(engine), 584);
  EXPECT_FLOAT_EQ(rect(middle).x, 252);  // centred: 52 more on each side
  EXPECT_FLOAT_EQ(rect(left).x, 6);
  EXPECT_FLOAT_EQ(rect(right).x + rect(right).w, 584 - 6);
  EXPECT_FLOAT_EQ(rect(strip).x, 0);
  EXPECT_FLOAT_EQ(rect(strip).w, 584);
  // A canvas made later takes its place at once; narrower again puts all back.
  GameObject* later = engine.CreateObject("Later");
  later->AddComponent<Canvas>();
  EXPECT_FLOAT_EQ(later->position().x, 52);
  SetVirtualWidth(engine, 300);  // below 480 is 480
  EXPECT_EQ(VirtualWidth(engine), 480);
  EXPECT_FLOAT_EQ(rect(right).x, 450);
  EXPECT_FLOAT_EQ(rect(strip).w, 480);
  EXPECT_FLOAT_EQ(later->position().x, 0);
}

}  // namespace
}  // namespace tz

/*
 * Builds UI screens from JSON layouts and checks the object tree, button actions and log lines
 * that come out. Most tests pass inline JSON through Build and look nodes up by path, where a
 * layout without a "canvas" key gets the root name UI. The stack tests load the test_panel layout
 * by name and watch the depth and the engine's modalRoot as screens are pushed, closed by a button
 * or popped by the back key. Bad data is expected to leave a log line, so the captured log serves
 * as the second result beside the tree.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ui.h"
#include "scenes/ScreenLayout.h"

namespace {

// Counts calls to a bound method, so layout buttons can name it.
class Counter : public tz::Component {
 public:
  // Bind gives the method the name that a layout action uses, so "call:Counter.Hit" reaches Hit
  // through the type name and this string.
  void Awake() override { Bind<&Counter::Hit>("Hit"); }
  void Hit() { ++hits; }
  int hits = 0;
};

// GoogleTest makes a new fixture object for each test, so objects, screens and log lines do not
// carry over from one test to the next.
class ScreenLayoutTest : public ::testing::Test {
 protected:
  tz::GameObject* Build(const char* text) {
    // nlohmann's parse throws on malformed text, so a typo in a test's JSON fails that test before
    // the layout builder runs.
    return tazu::BuildLayoutJson(engine, nlohmann::json::parse(text), nullptr, "test");
  }
  tz::Engine engine;
  tz::LogCapture log;
};

TEST_F(ScreenLayoutTest, BuildsNodesWithTheirFields) {
  tz::GameObject* root = Build(R"({"canvas":"Menu","sortOrder":3,"nodes":[
      {"type":"panel","name":"Box","x":10,"y":20,"w":100,"h":50,"children":[
        {"type":"label","name":"Title","x":5,"y":6,"w":90,"h":12,"text":"Hola","scale":2,"align":"center",
         "color":[255,0,0]},
        {"type":"button","name":"Go","x":5,"y":30,"w":40,"h":16,"text":"Ir","active":false}]}]})");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->name(), "Menu");
  EXPECT_EQ(root->GetComponent<tz::Canvas>()->sortOrder, 3);
  tz::GameObject* title = engine.FindPath("Menu/Box/Title");
  ASSERT_NE(title, nullptr);
  auto* t = title->GetComponent<tz::Text>();
  EXPECT_EQ(t->text, "Hola");
  EXPECT_EQ(t->scale, 2);
  EXPECT_EQ(t->align, tz::TextAlign::Center);
  EXPECT_EQ(t->color, tz::Tint::Rgb(255, 0, 0));
  // Go is built with "active":false, and its lookup passes true where the one for the active Title
  // does not.
  tz::GameObject* go = engine.FindPath("Menu/Box/Go", true);
  ASSERT_NE(go, nullptr);
  EXPECT_FALSE(go->activeSelf());
  EXPECT_NE(go->GetComponent<tz::Button>(), nullptr);
}

TEST_F(ScreenLayoutTest, ButtonCallsTheNearestBoundMethod) {
  tz::GameObject* root = Build(R"({"nodes":[{"type":"node","name":"Row","children":[
      {"type":"button","name":"B","w":10,"h":10,"onClick":"call:Counter.Hit"}]}]})");
  tz::GameObject* row = engine.FindPath("UI/Row");
  ASSERT_NE(row, nullptr);
  // The counter joins the button's parent only after the layout is built, so the action must find
  // its target later than build time. The second counter sits on an unrelated object and must stay
  // at 0.
  auto* near = row->AddComponent<Counter>();
  auto* far = engine.CreateObject("Elsewhere")->AddComponent<Counter>();
  engine.Tick();
  ASSERT_TRUE(engine.FindPath("UI/Row/B")->GetComponent<tz::Button>()->Click());
  EXPECT_EQ(near->hits, 1);
  EXPECT_EQ(far->hits, 0);
  EXPECT_NE(root, nullptr);
}

// Bad nodes and actions log a line and are skipped; the rest still builds.
TEST_F(ScreenLayoutTest, BadDataLogsAndGoesOn) {
  // Six faults give the six log lines checked below: an unknown type, a bare 7, a "children" that
  // is a number, and three bad actions in one onClick list. The label with the bad "children"
  // still gets built, and one failed action does not stop the next.
  Build(R"({"nodes":[{"type":"wobble","name":"W"}, 7, {"type":"label","name":"Ok","children":3},
      {"type":"button","name":"B","w":10,"h":10,"onClick":["call:Nobody.Hit","call:NoDot","fly:away"]}]})");
  EXPECT_NE(engine.FindPath("UI/Ok"), nullptr);
  EXPECT_EQ(engine.FindPath("UI/W"), nullptr);
  engine.Tick();
  engine.FindPath("UI/B")->GetComponent<tz::Button>()->Click();
  for (const char* line : {"unknown type \"wobble\"", "not an object", "\"children\" is not a list",
                           "no Nobody in the scene", "expected Type.Method", "\"fly:away\": unknown"})
    EXPECT_TRUE(log.Contains(line)) << line;
}

TEST_F(ScreenLayoutTest, ImagesCanBeFilledBars) {
  // Bar sets both fill keys, Ring leaves out fillAmount and so gets the full 1.0, and Odd names a
  // fill that does not exist.
  Build(R"({"nodes":[{"type":"image","name":"Bar","w":40,"h":4,"fill":"horizontal","fillAmount":0.25},
      {"type":"image","name":"Ring","w":8,"h":8,"fill":"radial"},{"type":"image","name":"Odd","fill":"sideways"}]})");
  auto* bar = engine.FindPath("UI/Bar")->GetComponent<tz::Image>();
  EXPECT_EQ(bar->fillMode, tz::FillMethod::Horizontal);
  EXPECT_FLOAT_EQ(bar->fillAmount(), 0.25f);
  auto* ring = engine.FindPath("UI/Ring")->GetComponent<tz::Image>();
  EXPECT_EQ(ring->fillMode, tz::FillMethod::Radial360);
  EXPECT_FLOAT_EQ(ring->fillAmount(), 1.0f);
  EXPECT_TRUE(log.Contains("unknown fill \"sideways\""));
}

// The back key pops the top screen; with none up it runs the stack's back action.
TEST_F(ScreenLayoutTest, BackKeyPopsTheTopScreenElseRunsTheBackAction) {
  auto* counter = engine.CreateObject("Level")->AddComponent<Counter>();
  auto& stack = tazu::ScreenStack::Of(engine);
  stack.backAction = "call:Counter.Hit";
  ASSERT_NE(stack.Push("test_panel"), nullptr);
  engine.Tick();
  // One press is a tick with the button down and a tick with it up. Without the release, the
  // second call would look like a key still held rather than a new press.
  auto back = [&] {
    engine.input().SetButton(tazu::ScreenStack::kBackButton, true);
    engine.Tick();
    engine.input().SetButton(tazu::ScreenStack::kBackButton, false);
    engine.Tick();
  };
  back();
  EXPECT_EQ(stack.Depth(), 0u);
  EXPECT_EQ(counter->hits, 0);
  back();
  EXPECT_EQ(counter->hits, 1);
}

TEST_F(ScreenLayoutTest, LayoutNamesNeverBecomeOtherPaths) {
  // The empty name, slashes, dots and spaces are all refused, while letters, digits, underscore
  // and hyphen pass below.
  for (const char* bad : {"", "../settings", "a/b", "x.json", "con sole"}) {
    EXPECT_FALSE(tazu::IsLayoutName(bad)) << bad;
    EXPECT_EQ(tazu::BuildLayout(engine, bad), nullptr) << bad;
  }
  EXPECT_TRUE(tazu::IsLayoutName("skill_tree-2"));
  // A well-formed name without a file also gives null, but this one gets as far as opening the
  // file and logs that.
  EXPECT_EQ(tazu::BuildLayout(engine, "no_such_layout"), nullptr);
  EXPECT_TRUE(log.Contains("cannot open"));
}

TEST_F(ScreenLayoutTest, StackTakesInputAndGivesItBack) {
  auto& stack = tazu::ScreenStack::Of(engine);
  ASSERT_NE(stack.Push("test_panel"), nullptr);
  // The same layout may be on the stack twice; each push makes its own entry and its own root
  // object.
  ASSERT_NE(stack.Push("test_panel"), nullptr);
  EXPECT_EQ(stack.Depth(), 2u);
  EXPECT_EQ(stack.Top(), "test_panel");
  tz::GameObject* top = engine.ui().modalRoot.Get();
  ASSERT_NE(top, nullptr);
  EXPECT_GT(top->GetComponent<tz::Canvas>()->sortOrder, stack.baseSortOrder);
  // The close button on top pops it, and input returns to the one below.
  engine.Tick();
  ASSERT_TRUE(top->FindChild("Close")->GetComponent<tz::Button>()->Click());
  engine.Tick();
  EXPECT_EQ(stack.Depth(), 1u);
  EXPECT_NE(engine.ui().modalRoot.Get(), nullptr);
  // The closed screen's pointer is only compared by address here, not dereferenced.
  EXPECT_NE(engine.ui().modalRoot.Get(), top);
  // Pop returns true while there is a screen to remove. Removing the last one clears modalRoot,
  // and a further Pop on the empty stack returns false.
  EXPECT_TRUE(stack.Pop());
  EXPECT_EQ(engine.ui().modalRoot.Get(), nullptr);
  EXPECT_FALSE(stack.Pop());
}

// A node's components come from the registered factories, after its children
// exist; an unknown name is one log line and the screen still builds.
class FindsChild : public tz::Component {
 public:
  // The result is taken once, in Awake, so a factory that ran before the children were built would
  // leave sawChild false.
  void Awake() override { sawChild = gameObject()->FindChild("Inner") != nullptr; }
  bool sawChild = false;
};

TEST_F(ScreenLayoutTest, NodesBringTheirRegisteredComponents) {
  // The factory has to be registered before Build, which looks up the names in "component" while
  // it makes the node.
  tazu::RegisterLayoutComponent("FindsChild", [](tz::GameObject& o) { o.AddComponent<FindsChild>(); });
  Build(R"({"nodes":[{"type":"node","name":"Box","component":["FindsChild","NoSuchThing"],
      "children":[{"type":"label","name":"Inner"}]}]})");
  auto* c = engine.FindPath("UI/Box")->GetComponent<FindsChild>();
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(c->sawChild);
  EXPECT_TRUE(log.Contains("unknown component \"NoSuchThing\""));
  EXPECT_NE(engine.FindPath("UI/Box/Inner"), nullptr);
}

}  // namespace

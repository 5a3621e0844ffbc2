#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Ui.h"

using namespace tz;

namespace {

// Writes every outside feed as one line.
class Feeds : public InputObserver {
 public:
  std::vector<std::string> lines;
  void OnButton(std::string_view n, bool held) override { lines.push_back((held ? "down " : "up ") + std::string(n)); }
  void OnTap(std::string_view n) override { lines.push_back("tap " + std::string(n)); }
  void OnPointer(const PointerEvent& e) override {
    lines.push_back("pointer " + std::to_string(e.id) + " " + std::to_string(static_cast<int>(e.phase)));
  }
  void OnClick(std::string_view path) override { lines.push_back("click " + std::string(path)); }
  void OnLoadScene(std::string_view n) override { lines.push_back("load " + std::string(n)); }
};

// Feeds the input from inside a tick, as touch controls do.
class InTickFeeder : public Component {
 public:
  void Update() override { engine().input().SetButton("Jump", (frame++ % 2) == 0); }
  int frame = 0;
};

}  // namespace

TEST(InputObserverTest, SeesOutsideFeedsOnceAndNotTheGamesOwn) {
  Engine engine;
  engine.scenes().Register("Next", [](Engine&) {});
  Feeds feeds;
  engine.input().SetObserver(&feeds);
  engine.CreateObject("Feeder")->AddComponent<InTickFeeder>();
  engine.input().SetButton("Right", true);
  engine.input().SetButton("Right", true);  // a key repeat changes nothing
  engine.input().SetKey("Escape", true);
  engine.input().Tap("Fire");
  engine.input().PushPointer({1, 5, 5, PointerPhase::Down});
  for (int i = 0; i < 4; ++i) engine.Tick();  // Jump is fed inside every tick
  engine.input().SetButton("Left", true);
  engine.input().ReleaseAll();  // focus lost: only what was held is released
  engine.LoadScene("Next");
  engine.Tick();  // the scene switch releases inside the tick: not an outside feed
  EXPECT_EQ(feeds.lines, (std::vector<std::string>{"down Right", "down key:Escape", "tap Fire", "pointer 1 0",
                                                    "down Left", "up Right", "up key:Escape", "up Left", "load Next"}));
  engine.input().SetObserver(nullptr);
  engine.input().SetButton("Right", true);
  EXPECT_EQ(feeds.lines.size(), 9u);
}

TEST(InputObserverTest, ADirectClickIsOneInputAndWhatItsHandlersDoIsNot) {
  Engine engine;
  engine.scenes().Register("Level", [](Engine&) {});
  Feeds feeds;
  engine.input().SetObserver(&feeds);
  GameObject* canvas = engine.CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  GameObject* panel = engine.CreateObject("Panel", canvas);
  GameObject* ok = engine.CreateObject("Ok", panel);
  ok->SetLocalPosition({10, 10});
  auto* b = ok->AddComponent<Button>();
  b->size = {20, 20};
  b->AddListener([&] {
    engine.input().SetButton("Jump", true);
    engine.LoadScene("Level");
  });
  EXPECT_TRUE(b->Click());
  EXPECT_EQ(feeds.lines, (std::vector<std::string>{"click Canvas/Panel/Ok"}));
  // Clicked by a finger inside a tick, the click follows from the pointer events.
  engine.Tick();  // into the scene the handler asked for
  feeds.lines.clear();
  GameObject* again = engine.CreateObject("Canvas2");
  again->AddComponent<Canvas>();
  GameObject* ok2 = engine.CreateObject("Ok", again);
  ok2->SetLocalPosition({100, 100});
  auto* b2 = ok2->AddComponent<Button>();
  b2->size = {20, 20};
  int clicks = 0;
  b2->AddListener([&] { ++clicks; });
  engine.input().PushPointer({1, 105, 105, PointerPhase::Down});
  engine.Tick();
  engine.input().PushPointer({1, 105, 105, PointerPhase::Up});
  engine.Tick();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(feeds.lines, (std::vector<std::string>{"pointer 1 0", "pointer 1 2"}));
}

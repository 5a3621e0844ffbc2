#pragma once
// The virtual screen the game draws: always 270 pixels high, and as wide as
// the display's aspect asks, from 480 (16:9, the width every layout is made
// for) up to kMaxWidth. Narrower displays (tablets) keep 480 and get bars
// above and below; wider ones than kMaxWidth get bars at the sides.
//
// Screen-space UI follows the width: every root canvas sits centred (its
// origin kept Margin() from the left edge), so a layout made for 480 stays in
// the middle, and a UiAnchor on a node pins it to the left or right edge or
// stretches it across. Headless runs, tests and goldens keep the default 480.
#include <functional>
#include <vector>

#include "platform/engine/Component.h"

namespace tz {

class Engine;
class UiAnchor;

struct VirtualScreen {
  static constexpr int kHeight = 270;
  static constexpr int kDesignWidth = 480;
  static constexpr int kMaxWidth = 640;  // 21:9; wider displays get side bars

  int width = kDesignWidth;
  // How far a centred 480-wide layout is from the left edge.
  float Margin() const { return (width - kDesignWidth) * 0.5f; }

  // The width for a display (or window, or page) of displayW x displayH,
  // any unit: 270 times its aspect, rounded down to an even number, within
  // 480..kMaxWidth. A zero or broken size gives 480.
  static int WidthFor(double displayW, double displayH);

  std::vector<UiAnchor*> anchors;  // enabled anchors (kept by UiAnchor)
};

// Fullscreen, where the backend has it (the desktop window, the browser page):
// the backend sets both functions; headless runs leave them empty.
struct FullscreenControl {
  std::function<void()> toggle;
  std::function<bool()> active;
  bool Available() const { return bool(toggle); }
};

// Sets the engine's virtual width (clamped to 480..kMaxWidth) and places every
// root canvas and anchored node for it at once.
void SetVirtualWidth(Engine& engine, int width);
int VirtualWidth(Engine& engine);

// Pins a UI node to an edge of the virtual screen. The node's local x (and a
// stretched element's width) as built are its places on the 480-wide layout;
// the anchor moves it by the extra width. Meant for nodes whose parents are
// not anchored themselves (a canvas's direct children, or nodes of a centred
// panel).
class UiAnchor : public Component {
 public:
  enum class Edge : unsigned char { Left, Center, Right, Stretch };
  Edge edge = Edge::Left;

  void OnEnable() override;
  void OnDisable() override;
  // Places the node for the current width.
  void Apply();

 private:
  bool _captured = false;
  float _designX = 0;
  float _designW = 0;
};

}  // namespace tz

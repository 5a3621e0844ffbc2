#pragma once
// Lays out the on-screen touch buttons (the child images of its object: the
// touch controls, the skill buttons) from the player's settings: button size (dp), opacity, the
// left-handed mirror, the buttons the player dragged, and the screen edge to
// keep clear (notch, rounded corners). Buttons never sit in the ad banner's
// strip (y < kBannerBottom) nor off the screen.
//
// The buttons' places as built are their design places on the 480-wide layout
// for a right-handed player at kDesignSize px: a button in the left half keeps its distance to
// the bottom-left corner in proportion to its size, one in the right half to
// the bottom-right corner, so bigger buttons never run into each other. The
// left-handed layout swaps the two bottom groups, each keeping its order and
// its distance to the screen edge (the top row stays).
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"

namespace tazu {

// The live touch layouts of an engine, so that each can span the groups of
// all without walking the scene.
struct TouchLayouts {
  std::vector<class TouchLayout*> live;
};

class TouchLayout : public tz::Component {
 public:
  static constexpr float kDesignSize = 24;    // px the buttons were built at
  static constexpr float kBannerBottom = 25;  // the banner strip is y 0..24
  static constexpr float kViewW = 480, kViewH = 270;

  void Start() override;
  void Update() override;
  void OnDestroy() override;
  // Lays the buttons out again now from the current settings.
  void Apply();

  // Where a button of design rect `design` goes (pure: the tests' table).
  // `groupLeft`/`groupRight`: the design x extents of the bottom-left and
  // bottom-right groups of every touch button on screen.
  struct Params {
    float size = 32;       // px
    float viewW = kViewW;  // the virtual screen's width: right-hand buttons keep to its right edge
    bool leftHanded = false;
    float inset = 0;       // px kept clear at the left and right edges
    tz::Vec2 moved{0, 0};  // px the player dragged it
    float leftMin = 0, leftMax = 0, rightMin = kViewW, rightMax = kViewW;  // design group extents
  };
  static tz::Rect Place(const tz::Rect& design, const Params& p);

 private:
  // Design group extents over every TouchLayout in the scene.
  void GroupExtents(Params& p) const;
  struct Design {
    tz::Ref<tz::GameObject> object;
    tz::Rect rect;
  };
  std::vector<Design> _design;
  std::string _applied;  // settings the layout was made for
  tz::Vec2 _extents;     // and the group extents (left group's right end, right group's left end)
  int _width = 0;        // and the virtual screen's width
};

}  // namespace tazu

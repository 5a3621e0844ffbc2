#pragma once
// Cycles the sprite of the SpriteRenderer on its object through numbered
// frames "<base>.0", "<base>.1", ... at a fixed rate.
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Ui.h"

namespace tz {

class SpriteAnimation : public Component {
 public:
  std::string base;       // e.g. "coin" for coin.0 .. coin.3
  int frames = 1;
  float fps = 8;          // frames per second of game time
  bool unscaled = false;  // UI animations keep going while paused
  void Update() override;

 private:
  float _t = 0;
  int _shown = -1;
  SpriteRenderer* _sr = nullptr;
};

// Adds a SpriteRenderer showing "<base>.0" and a SpriteAnimation cycling its
// `frames` frames at `fps`; returns the renderer for further settings.
SpriteRenderer* AddAnimatedSprite(GameObject& o, const std::string& base, int frames, float fps,
                                  int sortingOrder = 0);

}  // namespace tz

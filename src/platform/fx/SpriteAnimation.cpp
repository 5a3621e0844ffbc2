/*
 * Accumulates time, turns it into a looping frame number and rewrites the sprite name only when
 * that number changes.
 */
#include "platform/fx/SpriteAnimation.h"

#include <cmath>

namespace tz {

void SpriteAnimation::Update() {
  if (!_sr) _sr = gameObject()->GetComponent<SpriteRenderer>();
  if (!_sr || frames <= 0) return;
  _t += unscaled ? engine().time().unscaledDeltaTime : engine().time().deltaTime;
  // At 8 fps with 4 frames, 0.6 s gives floor(4.8) = 4, which wraps to frame 0.
  int f = static_cast<int>(std::floor(_t * fps)) % frames;
  if (f != _shown) {
    _shown = f;
    _sr->sprite = base + "." + std::to_string(f);
  }
}

SpriteRenderer* AddAnimatedSprite(GameObject& o, const std::string& base, int frames, float fps, int sortingOrder) {
  auto* sr = o.AddComponent<SpriteRenderer>();
  sr->sprite = base + ".0";
  sr->sortingOrder = sortingOrder;
  auto* anim = o.AddComponent<SpriteAnimation>();
  anim->base = base;
  anim->frames = frames;
  anim->fps = fps;
  return sr;
}

}  // namespace tz

#pragma once
// Picks the hero's body frame from the character's movement state, condition
// and animator flags (kiss, spells), flips it with the facing, and flashes it
// while the character is invulnerable after a hit.
#include "platform/engine/Engine.h"
#include "platform/engine/Ui.h"

namespace tz {
class Character;
class Health;
}  // namespace tz

class HeroAnimator : public tz::Component {
 public:
  std::string prefix = "hero";  // frame names "<prefix>.<anim>.<n>"
  void Start() override;
  void Update() override;

 private:
  tz::Character* _character = nullptr;
  tz::Health* _health = nullptr;
  tz::SpriteRenderer* _sr = nullptr;
  tz::Animator* _animator = nullptr;
  float _t = 0;
  int _lastHealth = -1;
  float _hurtTimer = 0;
};

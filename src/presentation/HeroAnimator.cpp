/*
 * Builds the sprite name each frame from prefix, animation and frame number. Start caches the
 * components; without a character or sprite renderer Update does nothing. Death wins over the
 * kiss, the kiss over hurt, and hurt over the movement state.
 */
#include "presentation/HeroAnimator.h"

#include <cmath>

#include "platform/framework/Character.h"
#include "platform/framework/CharacterController.h"
#include "platform/framework/Health.h"

void HeroAnimator::Start() {
  _character = gameObject()->GetComponent<tz::Character>();
  _health = gameObject()->GetComponent<tz::Health>();
  _sr = gameObject()->GetComponent<tz::SpriteRenderer>();
  if (_character) _animator = _character->animator();
  // Falls back to an animator on the same object when the character supplies none.
  if (!_animator) _animator = gameObject()->GetComponent<tz::Animator>();
}

void HeroAnimator::Update() {
  if (!_sr || !_character) return;
  float dt = engine().time().deltaTime;
  _t += dt;
  using MS = tz::MovementState;
  std::string anim = "idle";
  int frames = 2;
  float fps = 2;
  if (_health) {
    // A drop in health starts 0.3 s of the hurt pose. _lastHealth starts at -1, so the first
    // reading never counts as a hit, and healing is ignored.
    if (_lastHealth >= 0 && _health->CurrentHealth < _lastHealth) _hurtTimer = 0.3f;
    _lastHealth = _health->CurrentHealth;
  }
  _hurtTimer = std::max(0.0f, _hurtTimer - dt);
  bool kiss = _animator && _animator->GetBool("Kiss");
  if (_character->condition() == tz::CharacterCondition::Dead) {
    anim = "dead";
    frames = 1;
  } else if (kiss) {
    anim = "kiss";
    frames = 1;
  } else if (_hurtTimer > 0) {
    anim = "hurt";
    frames = 1;
  } else {
    switch (_character->movementState()) {
      case MS::Walking:
      case MS::Running: anim = "run"; frames = 4; fps = 10; break;
      case MS::Jumping:
      case MS::DoubleJumping:
      case MS::WallJumping: anim = "jump"; frames = 1; break;
      case MS::Falling: anim = "fall"; frames = 1; break;
      case MS::WallClinging: anim = "wall"; frames = 1; break;
      case MS::Crouching: anim = "crouch"; frames = 1; break;
      case MS::Dashing: anim = "dash"; frames = 1; break;
      case MS::Attacking: anim = "attack"; frames = 2; fps = 12; break;
      case MS::Casting: anim = "cast"; frames = 1; break;
      // Unlisted states keep the idle defaults set above.
      default: break;
    }
    // The animator flag overrides the movement state, so an attack shows while running or jumping
    // too.
    if (_animator && _animator->GetBool("Attacking")) {
      anim = "attack";
      frames = 2;
      fps = 12;
    }
  }
  // Running at 10 fps with _t = 1.37 gives floor(13.7) % 4 = 1, hence hero.run.1.
  int f = frames > 1 ? static_cast<int>(std::floor(_t * fps)) % frames : 0;
  _sr->sprite = prefix + "." + anim + "." + std::to_string(f);
  _sr->flipX = !_character->isFacingRight();
  // Blink while invulnerable after a hit.
  bool blink = _health && _health->Invulnerable == false && _hurtTimer > 0;
  _sr->flashWhite = blink && (static_cast<int>(_t * 20) % 2 == 0);
}

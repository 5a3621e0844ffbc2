/*
 * Runs a character's frame. Update refreshes the abilities and links, lets the abilities take
 * input and act, derives standing, walking, running or falling from the controller's motion, and
 * then feeds the animator. ChangeMovementState keeps the previous state, timer and cast id in
 * step. The condition is separate and decides whether input and processing run at all. Freeze and
 * Disable halt the body; UnFreeze and RespawnAt undo them.
 */
#include "platform/framework/Character.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/framework/CharacterAbility.h"
#include "platform/framework/CharacterController.h"
#include "platform/framework/Health.h"
#include "platform/framework/InputManager.h"

namespace tz {

const char* ToString(MovementState s) {
  switch (s) {
    case MovementState::Null: return "Null";
    case MovementState::Idle: return "Idle";
    case MovementState::Walking: return "Walking";
    case MovementState::Running: return "Running";
    case MovementState::Jumping: return "Jumping";
    case MovementState::DoubleJumping: return "DoubleJumping";
    case MovementState::Falling: return "Falling";
    case MovementState::WallClinging: return "WallClinging";
    case MovementState::WallJumping: return "WallJumping";
    case MovementState::Gripping: return "Gripping";
    case MovementState::Crouching: return "Crouching";
    case MovementState::Dashing: return "Dashing";
    case MovementState::Attacking: return "Attacking";
    case MovementState::Casting: return "Casting";
  }
  return "?";
}

const char* ToString(CharacterCondition c) {
  switch (c) {
    case CharacterCondition::Normal: return "Normal";
    case CharacterCondition::Frozen: return "Frozen";
    case CharacterCondition::Paused: return "Paused";
    case CharacterCondition::Dead: return "Dead";
    case CharacterCondition::Stunned: return "Stunned";
    case CharacterCondition::ControlledMovement: return "ControlledMovement";
  }
  return "?";
}

void Character::ChangeMovementState(MovementState s) {
  // Setting the current state again changes nothing, so abilities may call this every frame
  // without restarting the timer or losing the cast id.
  if (s == _movement) return;
  _cast = 0;  // StartCast names the cast
  _previousMovement = _movement;
  _movement = s;
  _stateTime = 0;
}

void Character::ChangeCondition(CharacterCondition c) { _condition = c; }

void Character::StartCast(std::string_view name) {
  const int id = engine().Get<CastTable>().Id(name);
  if (!id) Debug::Log("no cast named \"" + std::string(name) + "\"");
  // ChangeMovementState ignores a change from Casting to Casting, so the switch is recorded here.
  // Starting the same cast again lets its timer run on.
  if (_movement == MovementState::Casting && _cast != id) {
    // One cast straight into another is a change of state as any other.
    _previousMovement = MovementState::Casting;
    _stateTime = 0;
  }
  ChangeMovementState(MovementState::Casting);
  // Must follow ChangeMovementState, which clears the id on entering the state.
  _cast = id;
}

const CastTraits* Character::cast() const {
  if (_movement != MovementState::Casting) return nullptr;
  const CastTable* table = engine().TryGet<CastTable>();
  return table ? table->Find(_cast) : nullptr;
}

bool Character::IsCasting(std::string_view name) const {
  const CastTraits* c = cast();
  return c && c->name == name;
}

bool Character::CastBlocks(uint32_t what) const {
  if (_movement != MovementState::Casting) return false;
  const CastTraits* c = cast();
  // An unknown cast has no traits and blocks everything.
  return !c || (c->blocks & what) != 0;
}

void Character::Face(FacingDirection d) { _facingRight = d == FacingDirection::Right; }
void Character::Flip() { _facingRight = !_facingRight; }

void Character::CollectAbilities() {
  _abilities.clear();
  gameObject()->GetComponents(_abilities);
}

void Character::FindLinks() {
  // Each link is looked up only while null, so one set earlier, for instance through
  // SetInputManager, is kept.
  if (!_controller) _controller = gameObject()->GetComponent<CharacterController>();
  if (!_health) _health = gameObject()->GetComponent<Health>();
  if (!_animator) _animator = gameObject()->GetComponent<Animator>();
  if (GameObject* model = _model.Get(); !_animator && model) _animator = model->GetComponentInChildren<Animator>(true);
  if (!_input) _input = gameObject()->GetComponent<InputManager>();
  // Only a player falls back to an input manager elsewhere in the scene; an AI character uses just
  // one on its own object.
  if (!_input && characterType == CharacterType::Player) _input = engine().FindObjectOfType<InputManager>();
}

void Character::Awake() {
  _facingRight = initialFacingRight;
  CollectAbilities();
  FindLinks();
  if (!_controller) Debug::LogError("Character \"" + gameObject()->name() + "\" has no CharacterController");
}

void Character::Start() {
  // Abilities and links added after Awake are picked up here.
  CollectAbilities();
  FindLinks();
  _groundedParam = RegisterAnimatorParameter("Grounded");
  _idleParam = RegisterAnimatorParameter("Idle");
  _fallingParam = RegisterAnimatorParameter("Falling");
}

int Character::RegisterAnimatorParameter(const std::string& name) {
  return _animator ? _animator->AddParameter(name) : -1;
}

void Character::Update() {
  // Re-collected every frame: abilities may be added or destroyed at any time
  // and the list must never hold a freed one.
  CollectAbilities();
  // A player without input keeps looking each frame, so an input manager created later is still
  // found.
  if (!_input && characterType == CharacterType::Player) FindLinks();
  for (CharacterAbility* a : _abilities) {
    // Links are handed over before Initialization so that it can use them, and again every frame
    // so that later changes reach the abilities.
    a->_inputManager = _input;
    a->_animator = _animator;
    a->_controller = _controller;
    a->_health = _health;
    if (!a->_initialized && a->IsActiveAndEnabled()) a->Initialization();
  }
  // Frozen, paused, dead and stunned characters skip input, processing and the automatic state,
  // but their animator parameters are still updated below.
  const bool driven = _condition == CharacterCondition::Normal || _condition == CharacterCondition::ControlledMovement;
  if (driven) {
    // All abilities take input before any is processed, so the result doesn't depend on which one
    // read its input first. AbilityPermitted gates only the input step; processing still runs
    // without it.
    for (CharacterAbility* a : _abilities)
      if (a->IsActiveAndEnabled() && a->AbilityPermitted) a->HandleInput();
    for (CharacterAbility* a : _abilities)
      if (a->IsActiveAndEnabled()) a->ProcessAbility();
    UpdateAutomaticState();
  }
  for (CharacterAbility* a : _abilities)
    if (a->IsActiveAndEnabled()) a->UpdateAnimator();
  UpdateOwnAnimator();
  // Added at the end, so a state entered during this update already counts this frame's time.
  _stateTime += engine().time().deltaTime;
}

void Character::UpdateAutomaticState() {
  if (!_controller) return;
  const ControllerState& st = _controller->state();
  Vec2 v = _controller->speed();
  switch (_movement) {
    case MovementState::Casting:
      // This break leaves the switch and goes on to the ground and fall checks, which may replace
      // the cast.
      if (const CastTraits* c = cast(); c && c->endsOnMove) break;
      return;  // the ability that started the cast ends it
    case MovementState::Dashing:
    case MovementState::Crouching:
    case MovementState::Attacking:
    case MovementState::Gripping:
      return;  // the ability that set these ends them
    default:
      break;
  }
  // Requiring no upward speed keeps a jump's state on frames where the body still counts as
  // grounded. With the default threshold, a speed of 8.5 is Running, 3 is Walking and 0.03 is
  // Idle.
  if (st.isGrounded && v.y <= 0) {
    float sx = std::fabs(v.x);
    if (sx > RunSpeedThreshold) ChangeMovementState(MovementState::Running);
    else if (sx > 0.05f) ChangeMovementState(MovementState::Walking);
    else ChangeMovementState(MovementState::Idle);
  } else if (!st.isGrounded && v.y < 0 && _movement != MovementState::WallClinging) {
    // Rising leaves the state alone, so Jumping lasts until the body starts down. Clinging
    // survives a downward slide but not a landing.
    ChangeMovementState(MovementState::Falling);
  }
}

void Character::UpdateOwnAnimator() {
  if (!_animator || !_controller) return;
  if (_groundedParam >= 0) _animator->SetBool(_groundedParam, _controller->state().isGrounded);
  if (_idleParam >= 0) _animator->SetBool(_idleParam, _movement == MovementState::Idle);
  if (_fallingParam >= 0) _animator->SetBool(_fallingParam, _movement == MovementState::Falling);
}

void Character::OnDisable() {
  if (_controller) _controller->Stop();
}

void Character::Freeze() {
  // A second Freeze would otherwise store Frozen as the condition to return to, and UnFreeze could
  // not release the character.
  if (_condition == CharacterCondition::Frozen) return;
  _conditionBeforeFreeze = _condition;
  _condition = CharacterCondition::Frozen;
  if (_controller) {
    _controller->Stop();
    _controller->gravityActive = false;
  }
}

void Character::UnFreeze() {
  // If the condition was changed during the freeze, that newer one stands.
  if (_condition != CharacterCondition::Frozen) return;
  _condition = _conditionBeforeFreeze;
  if (_controller) _controller->gravityActive = true;
}

void Character::Disable() {
  if (_controller) {
    _controller->Stop();
    _controller->SetEnabled(false);
  }
  SetEnabled(false);
}

void Character::RespawnAt(Vec3 position, FacingDirection facing) {
  gameObject()->SetPosition(position);
  Face(facing);
  _condition = CharacterCondition::Normal;
  _conditionBeforeFreeze = CharacterCondition::Normal;
  // Written directly because ChangeMovementState would record the old state as previous, or do
  // nothing if already Idle. A leftover cast id is harmless, since cast() checks the movement
  // state first.
  _previousMovement = MovementState::Idle;
  _movement = MovementState::Idle;
  _stateTime = 0;
  if (_controller) {
    _controller->Stop();
    _controller->gravityActive = true;
    _controller->SetEnabled(true);
  }
  SetEnabled(true);
  ResetAbilities();
  // Revive comes last, when the position, condition, controller and abilities are already reset.
  if (_health) _health->Revive();
}

void Character::ResetAbilities() {
  // Update doesn't refresh the list while the character is disabled, so it is collected again
  // before use.
  CollectAbilities();
  for (CharacterAbility* a : _abilities) a->ResetAbility();
}

}  // namespace tz

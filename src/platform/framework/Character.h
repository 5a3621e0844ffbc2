#pragma once
// The platformer character: one movement state and one condition (each an
// enum with one owner), a facing direction, an animator, a model object and
// the list of abilities it drives every frame. Abilities decide; the
// controller (CharacterController) only moves.
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Ui.h"
#include "platform/framework/Casting.h"

namespace tz {

class CharacterAbility;
class CharacterController;
class Health;
class InputManager;

enum class MovementState {
  Null, Idle, Walking, Running, Jumping, DoubleJumping, Falling, WallClinging, WallJumping,
  Gripping, Crouching, Dashing, Attacking,
  Casting,  // one of the game's casts (CastTable): Character::cast() says which
};
const char* ToString(MovementState s);

enum class CharacterCondition { Normal, Frozen, Paused, Dead, Stunned, ControlledMovement };
const char* ToString(CharacterCondition c);

enum class CharacterType { Player, AI };
enum class FacingDirection { Right, Left };

class Character : public Component {
 public:
  CharacterType characterType = CharacterType::Player;
  std::string playerID = "Player1";
  bool initialFacingRight = true;
  // Grounded horizontal speed (units/s) above which the automatic state is
  // Running rather than Walking.
  float RunSpeedThreshold = 8.0f;

  MovementState movementState() const { return _movement; }
  void ChangeMovementState(MovementState s);
  MovementState previousMovementState() const { return _previousMovement; }
  // Enters the cast named `name` of the engine's CastTable (an unknown name
  // logs a line and casts with nothing allowed until its ability ends it).
  void StartCast(std::string_view name);
  // The cast under way, nullptr when not casting (or casting an unknown name).
  const CastTraits* cast() const;
  bool IsCasting(std::string_view name) const;
  // True while a cast holds off `what` (CastBlock bits).
  bool CastBlocks(uint32_t what) const;
  CharacterCondition condition() const { return _condition; }
  void ChangeCondition(CharacterCondition c);

  bool isFacingRight() const { return _facingRight; }
  void Face(FacingDirection d);
  void Flip();

  // Frozen: no input, no gravity, no movement, until UnFreeze.
  void Freeze();
  void UnFreeze();
  // Switches the character off: abilities stop, the body stops moving.
  void Disable();
  // Puts the character back at a point (a checkpoint), alive, facing `facing`.
  void RespawnAt(Vec3 position, FacingDirection facing);
  // Resets every ability (after a respawn).
  void ResetAbilities();

  Animator* animator() const { return _animator; }
  GameObject* characterModel() const {
    GameObject* m = _model.Get();
    return m ? m : gameObject();
  }
  void SetCharacterModel(GameObject* m) { _model = m; }
  CharacterController* controller() const { return _controller; }
  Health* health() const { return _health; }
  InputManager* inputManager() const { return _input; }
  void SetInputManager(InputManager* in) { _input = in; }
  const std::vector<CharacterAbility*>& abilities() const { return _abilities; }
  template <class T>
  T* FindAbility() const {
    for (auto* a : _abilities)
      if (auto* t = ComponentCast<T>(a)) return t;
    return nullptr;
  }

  // Animator parameters registered by abilities: name -> id.
  int RegisterAnimatorParameter(const std::string& name);

  void Awake() override;
  void Start() override;
  void Update() override;  // drives the abilities' steps
  void OnDisable() override;

  // Time the current movement state has lasted (scaled seconds).
  float stateTime() const { return _stateTime; }

 private:
  void CollectAbilities();
  void FindLinks();
  void UpdateAutomaticState();
  void UpdateOwnAnimator();
  int _groundedParam = -1, _idleParam = -1, _fallingParam = -1;
  MovementState _movement = MovementState::Idle;
  MovementState _previousMovement = MovementState::Idle;
  int _cast = 0;  // CastTable id while _movement is Casting
  CharacterCondition _condition = CharacterCondition::Normal;
  CharacterCondition _conditionBeforeFreeze = CharacterCondition::Normal;
  bool _facingRight = true;
  float _stateTime = 0;
  Animator* _animator = nullptr;
  Ref<GameObject> _model;  // may be another object (a child model)
  CharacterController* _controller = nullptr;
  Health* _health = nullptr;
  InputManager* _input = nullptr;
  std::vector<CharacterAbility*> _abilities;
};

}  // namespace tz

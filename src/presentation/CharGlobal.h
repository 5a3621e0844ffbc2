#pragma once
// The player character's part in the level-end love scene: it stops the
// character and turns its model to face the sweetheart, and sets the "Kiss"
// animator flag when the heart arrives. The first one created is registered
// in `_instance` and stays registered while it exists.
#include "platform/engine/Engine.h"
#include "platform/engine/EngineRef.h"
#include "platform/engine/Ui.h"
#include "platform/framework/Character.h"
#include "platform/framework/CharacterHorizontalMovement.h"

class CharGlobal : public tz::Component {
 public:
  static inline tz::EngineRef<CharGlobal> _instance;

  tz::Ref<tz::Character> _char;                         // same object, on creation
  tz::Ref<tz::CharacterHorizontalMovement> _charMov;    // same object, on start
  tz::Ref<tz::Animator> _anim;                          // the character's, on start
  tz::Ref<tz::GameObject> _charModel;                   // the character's, on start
  tz::Ref<tz::GameObject> _modelTrans;                  // the model's pivot (scene)
  tz::Ref<tz::GameObject> _posChar, _cam;               // scene, unused

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // The character stops and stands, facing yaw -180.
  void DisableControl();
  // The kiss: the animator's "Kiss" flag goes on; the character's sprite
  // animator shows the kiss frame from it.
  void AcceptKiss();
  void Failed() {}
  void UnchildCam() {}

 private:
  tz::Animator* Anim();
};

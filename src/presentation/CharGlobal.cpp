/*
 * Stops the player character for the love scene and switches on its kiss. Awake takes the
 * Character, and Start takes the movement component, animator and model that DisableControl and
 * AcceptKiss work on. The animator and model are fetched again on demand if still empty, so a call
 * before Start can reach them.
 */
#include "presentation/CharGlobal.h"

#include "platform/engine/Log.h"


void CharGlobal::Awake() {
  _char = gameObject()->GetComponent<tz::Character>();
  if (!_char) tz::Debug::LogError("CharGlobal: no Character on \"" + gameObject()->name() + "\"");
  if (!_instance) _instance = this;
  if (tz::GameObject* pivot = _modelTrans.Get()) pivot->SetEulerAngles({0, 90, 0});
}

void CharGlobal::Start() {
  _charMov = gameObject()->GetComponent<tz::CharacterHorizontalMovement>();
  if (tz::Character* c = _char.Get()) {
    _anim = c->animator();
    _charModel = c->characterModel();
  }
}

void CharGlobal::OnDestroy() {
  // A second CharGlobal is not registered while the first exists, so its destruction must leave
  // the first one's entry alone.
  if (_instance.Get() == this) _instance = nullptr;
}

tz::Animator* CharGlobal::Anim() {
  // Called before Start (a kiss in the first frame): take it now.
  if (!_anim && _char) _anim = _char->animator();
  return _anim.Get();
}

void CharGlobal::DisableControl() {
  if (tz::Character* c = _char.Get())
    c->Disable();
  else
    tz::Debug::LogError("CharGlobal: DisableControl without a character");
  if (tz::CharacterHorizontalMovement* m = _charMov.Get()) m->StopStartFeedbacks();
  if (tz::Animator* a = Anim()) a->SetBool("Walking", false);
  // Covers a call before Start, when the model has not been taken yet.
  if (!_charModel && _char) _charModel = _char->characterModel();
  // Set every time, even when the model already faces that way.
  if (tz::GameObject* model = _charModel.Get()) model->SetEulerAngles({0, -180, 0});
}

void CharGlobal::AcceptKiss() {
  if (tz::Animator* a = Anim())
    a->SetBool("Kiss", true);
  else
    tz::Debug::LogError("CharGlobal: AcceptKiss without an animator");
}

/*
 * Ties skill buttons, characters and abilities to the saved skill levels, where 0 means not
 * learned. A usable button also runs a cooldown: a press seen in Update calls
 * ActualizarFill(true), which fills the ring and starts ActualizarRadial, and that routine empties
 * the ring and frees the button. _cooling blocks new uses meanwhile, and _pendingBlock carries the
 * input block over to the next Update.
 */
#include "combat/SkillButtons.h"

#include "core/ProfileKeys.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/framework/CharacterAbility.h"
#include "platform/framework/InputManager.h"

// --- BotonBehaviour ---

void BotonBehaviour::Start() {
  if (SkillKeyByName(_skillName).Get() == 0) {
    gameObject()->SetActive(false);
    return;
  }
  if (tz::Image* f = _btnFil.Get()) f->gameObject()->SetActive(false);
}

void BotonBehaviour::Update() {
  if (_pendingBlock) {
    // A tick after the use, so the ability has read the press that started it.
    _pendingBlock = false;
    BlockInput(true);
  }
  if (_cooling || _button.empty()) return;
  if (tz::InputManager* in = _input.Get(); in && in->Down(_button)) ActualizarFill(true);
}

// The block is held by the input manager, not by this button, so it has to be lifted here or it
// could outlast the button.
void BotonBehaviour::OnDisable() {
  if (_cooling) BlockInput(false);
}

void BotonBehaviour::BlockInput(bool blocked) {
  if (tz::InputManager* in = _input.Get(); in && !_button.empty()) in->SetBlocked(_button, blocked);
}

void BotonBehaviour::ActualizarFill(bool _estado) {
  tz::Image* fill = _btnFil.Get();
  if (!_estado) {
    if (fill) fill->gameObject()->SetActive(false);
    return;
  }
  if (fill) {
    fill->gameObject()->SetActive(true);
    fill->SetFillAmount(1);
  }
  // Ends an earlier countdown, since two routines would both take steps from _pasosRestantes.
  StopAllRoutines();
  _cooling = true;
  _pasosRestantes = kPasos;
  if (tz::UiElement* t = _mmTouch.Get()) t->SetEnabled(false);
  _pendingBlock = true;
  StartRoutine(ActualizarRadial());
}

// The first step is taken before any wait, so the cooldown lasts kPasos - 1 waits of _time.
tz::Routine BotonBehaviour::ActualizarRadial() {
  for (;;) {
    // Whole steps, so the ring lands on exactly 0 after kPasos of them.
    if (_pasosRestantes > 0) --_pasosRestantes;
    if (tz::Image* f = _btnFil.Get()) f->SetFillAmount(static_cast<float>(_pasosRestantes) / kPasos);
    if (_pasosRestantes > 0) {
      co_await tz::WaitSeconds(_time);
      continue;
    }
    tz::Debug::Log("termino");
    ActualizarFill(false);
    if (tz::UiElement* t = _mmTouch.Get()) t->SetEnabled(true);
    // Cleared before unblocking: a block still pending would be applied by the next Update, after
    // the cooldown that should lift it had ended.
    _pendingBlock = false;
    BlockInput(false);
    _cooling = false;
    co_await tz::NextFrame();
    co_await tz::WaitSeconds(_time);
    co_return;
  }
}

// --- BotonLevelSkill, NpcSkill ---

void BotonLevelSkill::Start() {
  if (SkillKeyByName(_skillName).Get() == 0) gameObject()->SetActive(false);
}

void NpcSkill::Start() {
  // The reverse of BotonLevelSkill: this object shows only while the skill is unlearned.
  if (SkillKeyByName(_skillName).Get() > 0) gameObject()->SetActive(false);
}

// --- SkillAbilities ---

void SkillAbilities::Start() {
  for (Entry& e : _entries) {
    tz::CharacterAbility* a = e.ability.Get();
    if (!a) {
      tz::Debug::Log("SkillAbilities: no ability for skill \"" + e.skill + "\"");
      continue;
    }
    // Only withdraws permission; a learned skill keeps whatever its ability already had. The level
    // is read once, so learning a skill later does not permit it from here.
    if (SkillKeyByName(e.skill).Get() == 0) a->PermitAbility(false);
  }
}

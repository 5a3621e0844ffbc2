/*
 * Puts up a yes/no screen for a chest and acts on the answer only once that screen is destroyed.
 * Ask pushes the layout and hands over the chest; Start then fills in the contents, holds the game
 * and focuses "No". Both answers merely pop the screen, so they end in OnDestroy, which lifts the
 * hold and, after Si, calls CheckAd.
 */
#include "scenes/ChestQuestion.h"

#include "combat/CofreAd.h"
#include "core/Personaje.h"
#include "platform/engine/Log.h"
#include "platform/framework/InputManager.h"
#include "platform/services/Localization.h"
#include "scenes/ScreenLayout.h"

namespace tazu {

namespace {

// The icon and the words for what a chest holds.
struct Contents {
  const char* icon;
  std::string text;
};

Contents Of(const CofreAd& chest) {
  // A skill name outside the three tested gets the jump icon, while the words still follow the
  // name: "dash" reads the text "skill_dash". Other chests show their number of drops, so three
  // drops give "x3".
  if (chest._tipoCofre == CofreAd::kSkill) {
    const std::string& s = chest._nombreSkills;
    const char* icon = s == "jupiter" ? "touch.jupiter" : s == "dash" ? "touch.dash"
                       : s == "firebolt" ? "touch.firebolt" : "touch.jump";
    return {icon, tz::Localization::Get("skill_" + s)};
  }
  return {"icon.coin", "x" + std::to_string(chest._drops.size())};
}

template <class T>
T* PartOf(tz::GameObject* root, const char* name) {
  tz::GameObject* o = root ? root->FindChild(name) : nullptr;
  return o ? o->GetComponent<T>() : nullptr;
}

}  // namespace

ChestQuestion::ChestQuestion() {
  Bind<&ChestQuestion::Si>("Si");
  Bind<&ChestQuestion::No>("No");
}

ChestQuestion* ChestQuestion::Ask(tz::Engine& e, CofreAd* chest) {
  tz::GameObject* canvas = ScreenStack::Of(e).Push(kLayout);
  ChestQuestion* q = canvas ? canvas->GetComponentInChildren<ChestQuestion>() : nullptr;
  if (!q) {
    tz::Debug::Log("chest: the question screen has no ChestQuestion");
    return nullptr;
  }
  // Start reads _cofre to fill the screen, so it has to be set before Start runs; without it the
  // icon and label keep what the layout gave them.
  q->_cofre = chest;
  return q;
}

bool ChestQuestion::IsOpen(tz::Engine& e) {
  auto* stack = e.FindObjectOfType<ScreenStack>();
  return stack && stack->Top() == kLayout;
}

void ChestQuestion::Start() {
  ShowContents();
  Hold(true);
  _focusWasShown = engine().ui().FocusShown();
  if (auto* no = PartOf<tz::Button>(gameObject(), "No")) engine().ui().ShowFocus(no);
}

void ChestQuestion::ShowContents() {
  CofreAd* chest = _cofre.Get();
  if (!chest) return;
  Contents c = Of(*chest);
  if (auto* icon = PartOf<tz::Image>(gameObject(), "Icon")) icon->sprite = c.icon;
  if (auto* label = PartOf<tz::Text>(gameObject(), "Contents")) label->text = c.text;
}

void ChestQuestion::Hold(bool on) {
  // A second Hold(true) would save the already stopped time scale, 0, and the game would stay
  // frozen after the screen went.
  if (on == _holding) return;
  _holding = on;
  tz::Time& t = engine().time();
  tz::InputManager* in = nullptr;
  if (on) {
    _savedTimeScale = t.timeScale;
    t.timeScale = 0;
    if (Personaje* p = Personaje::_instance.Get()) in = p->gameObject()->GetComponent<tz::InputManager>();
    _input = in;
    if (in) in->InputDetectionActive = false;
  } else {
    // Restores the scale only if it is still 0, so a value set by other code in the meantime is
    // kept.
    if (t.timeScale == 0) t.timeScale = _savedTimeScale;
    if (auto* i = dynamic_cast<tz::InputManager*>(_input.Get())) i->InputDetectionActive = true;
  }
}

void ChestQuestion::Si() {
  // Only noted here: OnDestroy calls CheckAd after Hold(false), once the clock and the input are
  // back.
  _answeredYes = true;
  ScreenStack::Of(engine()).Pop();
}

void ChestQuestion::No() { ScreenStack::Of(engine()).Pop(); }

void ChestQuestion::OnDestroy() {
  // The screen goes (an answer, the back key): the game runs again, and a
  // "Yes" opens the chest through its ad.
  Hold(false);
  if (!_focusWasShown) engine().ui().HideFocus();
  if (!_answeredYes) return;
  if (CofreAd* c = _cofre.Get()) c->CheckAd();
  else tz::Debug::Log("chest: the chest asking is gone");
}

void RegisterChestQuestion() {
  RegisterLayoutComponent("ChestQuestion", [](tz::GameObject& o) { o.AddComponent<ChestQuestion>(); });
}

}  // namespace tazu

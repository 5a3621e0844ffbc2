/*
 * Hands out a chest's reward in two steps: CheckAd emits the ad request with this chest as the
 * target, and Dropear later gives the drops or the skill. Both ways of opening end in Eliminar,
 * which switches the chest off.
 */
#include "combat/CofreAd.h"

#include "core/GameSignals.h"
#include "combat/SpawnDrops.h"
#include "core/Personaje.h"
#include "core/ProfileKeys.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Physics2D.h"
#include "platform/fx/FeedbackPlayer.h"

CofreAd::CofreAd() {
  Bind<&CofreAd::CheckAd>("CheckAd");
  Bind<&CofreAd::Dropear>("Dropear");
  Bind<&CofreAd::Eliminar>("Eliminar");
}

// These names must match the branches of AprenderSkill, which decides by the same strings.
bool CofreAd::IsChestSkill(const std::string& n) {
  return n == "wallclimb" || n == "dash" || n == "firebolt" || n == "jupiter";
}

void CofreAd::CheckAd() {
  // Without an ad manager the chest simply goes.
  if (engine().Get<GameSignals>().mostrarAd.Emit("cofre", this) == 0) Eliminar();
}

void CofreAd::Dropear() {
  if (_tipoCofre != kSkill) {
    if (_drops.empty()) tz::Debug::Log("CofreAd \"" + gameObject()->name() + "\": no drops to hand out");
    SoltarDrops(engine(), _drops, gameObject()->position(), "CofreAd");
  } else {
    AprenderSkill(_nombreSkills);
  }
  // Runs even when nothing was handed out, so an empty drop list or an unknown skill still uses up
  // the chest.
  Eliminar();
}

void CofreAd::AprenderSkill(const std::string& n) {
  if (n.empty()) return;
  if (n == "wallclimb") {
    if (Personaje* p = Personaje::_instance.Get()) p->AprenderWallClimb();
    else tz::Debug::Log("CofreAd: no character to learn wall clinging");
  } else if (n == "dash") {
    kDash.Set(1);
  } else if (n == "firebolt") {
    // Written only from 0, so a value already stored is kept.
    if (kFirebolt.Get() == 0) kFirebolt.Set(1);
  } else if (n == "jupiter") {
    kJupiter.Set(1);
  } else {
    tz::Debug::Log("CofreAd: unknown skill \"" + n + "\", nothing learnt");
    // Nothing was changed, so the commit below is skipped.
    return;
  }
  // The skill, paid for with an ad, is on disk before the chest shows it opened.
  tz::PlayerPrefs::CommitSoon();
}

void CofreAd::Eliminar() {
  if (tz::FeedbackPlayer* f = _openChestVfx.Get()) f->PlayFeedbacks();
  tz::Debug::Log("eliminado");
  gameObject()->SetActive(false);
}

/*
 * Applies the assist options to a level and records whether the run used them. Start tops up the
 * lives and then calls Update, which goes on watching the options. Once set, _used is not cleared,
 * so switching an assist off mid-run leaves the mark for AssistMark to read when its label starts.
 */
#include "presentation/AssistRun.h"

#include <algorithm>

#include "core/GameOptions.h"
#include "core/Personaje.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ui.h"
#include "platform/framework/Health.h"
#include "platform/framework/LivesManager.h"
#include "platform/services/Localization.h"

namespace tazu {

namespace opt = options;


bool AssistRun::UsedThisRun() {
  AssistRun* a = _instance.Get();
  return a && a->_used;
}

void AssistRun::Awake() { _instance = this; }

void AssistRun::OnDestroy() {
  // A later Awake takes over the registration, so an older instance must not clear it.
  if (_instance.Get() == this) _instance = nullptr;
}

void AssistRun::Start() {
  if (int extra = opt::Get(opt::kExtraLives); extra > 0)
    if (tz::LivesManager* lives = tz::LivesManager::Instance.Get(); lives && lives->CurrentLives < extra) {
      // With 3 lives, a maximum of 3 and 5 asked for, both arguments are 5; a maximum of 9 would
      // stay 9.
      lives->SetLives(std::max(lives->MaximumLives, extra), extra);
      tz::Debug::Log("assist: the level starts with " + std::to_string(extra) + " lives");
    }
  _invincible = !opt::On(opt::kInvincible);  // so that the first Update applies it
  Update();
}

void AssistRun::Update() {
  if (!_used && opt::AnyAssist()) {
    _used = true;
    tz::Debug::Log("assist: this run is marked as assisted");
  }
  // Health is written only when the option flips, not on every frame.
  if (_invincible != opt::On(opt::kInvincible)) ApplyInvincibility();
}

void AssistRun::ApplyInvincibility() {
  _invincible = opt::On(opt::kInvincible);
  Personaje* pj = Personaje::_instance.Get();
  tz::GameObject* player = pj ? pj->gameObject() : nullptr;
  if (tz::Health* h = player ? player->GetComponent<tz::Health>() : nullptr) h->ImmuneToDamage = _invincible;
}

void AssistMark::Start() {
  if (auto* t = gameObject()->GetComponent<tz::Text>())
    t->text = AssistRun::UsedThisRun() ? tz::Localization::Get("assist_run") : "";
}

}  // namespace tazu

/*
 * Shows each level's lock and stars from the progress list and reacts to presses on it.
 * LevelButton sets the lock icon and star sprites; NivelNumber reads that icon on a press and
 * either passes the level to the menu or plays the locked feedback. Its star count is taken once,
 * at its own start or when the menu asks first, and the menu adds it to the total. The shake is a
 * routine spread over frames that returns the button to a remembered place.
 */
#include "core/NivelNumber.h"

#include <algorithm>

#include "core/NivelMenu.h"
#include "platform/engine/Log.h"
#include "platform/framework/ProgressManager.h"

void LevelButton::Start() { Refresh(); }

void LevelButton::Refresh() {
  tz::ProgressManager* pm = tz::ProgressManager::Instance.Get();
  // With no manager or no entry for the scene, the level is shown as locked with empty stars.
  const tz::ProgressManager::LevelProgress* entry = pm ? pm->Find(SceneName) : nullptr;
  if (!entry) tz::Debug::Log("LevelButton: no progress entry for \"" + SceneName + "\"");
  bool unlocked = Available && entry && entry->LevelUnlocked;
  if (tz::GameObject* lock = LockIcon.Get()) lock->SetActive(!unlocked);
  if (tz::GameObject* soon = SoonLabel.Get()) soon->SetActive(!Available);
  for (size_t i = 0; i < Stars.size(); ++i) {
    tz::Image* img = Stars[i].Get();
    if (!img) continue;
    img->gameObject()->SetActive(Available);  // "coming soon" shows in their place
    // The flag list may be shorter than the image list: three images with flags true, false show
    // full, empty, empty.
    bool got = entry && i < entry->CollectedStars.size() && entry->CollectedStars[i];
    img->sprite = got ? FullStarSprite : EmptyStarSprite;
  }
}

// Asks the progress list at the time of the call, so it can differ from the lock icon until the
// next Refresh.
bool LevelButton::Unlocked() const {
  if (!Available) return false;
  tz::ProgressManager* pm = tz::ProgressManager::Instance.Get();
  const tz::ProgressManager::LevelProgress* entry = pm ? pm->Find(SceneName) : nullptr;
  return entry && entry->LevelUnlocked;
}

NivelNumber::NivelNumber() { Bind<&NivelNumber::SetLevel>("SetLevel"); }

void NivelNumber::Start() {
  if (!_contado) CantidadStars();
}

void NivelNumber::CantidadStars() {
  // Keeps a second call from adding the same stars again, whichever of the menu and Start comes
  // first.
  if (_contado) return;
  LevelButton* button = _levelButton.Get();
  if (!button) {
    tz::Debug::Log("NivelNumber: no level button on " + gameObject()->name());
    return;
  }
  tz::ProgressManager* pm = tz::ProgressManager::Instance.Get();
  if (!pm) {
    tz::Debug::Log("NivelNumber: no progress manager");
    return;
  }
  // Set only once both lookups have succeeded, so an attempt that failed can be repeated; a level
  // with zero stars still counts as done.
  _contado = true;
  for (const auto& entry : pm->Levels) {
    if (entry.SceneName != button->SceneName) continue;
    for (bool star : entry.CollectedStars)
      if (star) ++_estrellasTotales;
  }
}

void NivelNumber::SetLevel() {
  LevelButton* button = _levelButton.Get();
  if (!button) {
    tz::Debug::Log("NivelNumber: no level button on " + gameObject()->name());
    return;
  }
  // A level whose lock icon shows is still locked: the press only gives its
  // feedback. A level that cannot load never opens, whatever the icon shows.
  tz::GameObject* lock = button->LockIcon.Get();
  // activeSelf is the icon's own flag, so a hidden parent does not make a locked level look open.
  if ((lock && lock->activeSelf()) || !button->Available) return Bloqueado();
  NivelMenu* menu = _nivelMenu.Get();
  if (!menu) {
    tz::Debug::Log("NivelNumber: no level menu on " + gameObject()->name());
    return;
  }
  // Filled in before SetearNivel, which reads both fields for the panel's labels.
  menu->_dificultad = _dificultadNivel;
  menu->_stageLevelNumber = _queNivelEs;
  menu->SetearNivel(button->SceneName);
}

void NivelNumber::Bloqueado() {
  if (tz::AudioSource* a = _sonidoBloqueado.Get()) a->Play();
  // Ends a shake still running, so two routines do not move the button at the same time.
  StopAllRoutines();
  StartRoutine(Sacudir());
}

tz::Routine NivelNumber::Sacudir() {
  LevelButton* lb = _levelButton.Get();
  tz::Button* b = lb ? lb->PlayButton.Get() : nullptr;
  if (!b) co_return;
  // Held as a Ref and looked up again each frame, because the button may be destroyed while the
  // routine waits.
  tz::Ref<tz::GameObject> target(b->gameObject());
  // Taken once: a press during a shake restarts it from the resting place.
  if (!_reposoTomado) _reposo = b->gameObject()->localPosition(), _reposoTomado = true;
  const tz::Vec3 home = _reposo;
  // The duration becomes frames at 60 per second: 0.35 s gives 21. At 30 frames per second the
  // shake lasts twice as long. A duration of 0 still gives one frame.
  const int frames = std::max(1, static_cast<int>(_sacudida * 60));
  // Over 21 frames the offset is +3 at frame 0, about -2.57 at frame 3 and about +0.14 at frame
  // 20.
  for (int i = 0; i < frames; ++i) {
    tz::GameObject* o = target.Get();
    if (!o) co_return;
    // 3 px sideways, alternating every 3 frames and fading out.
    const float amp = 3.0f * (1.0f - static_cast<float>(i) / frames);
    o->SetLocalPosition({home.x + ((i / 3) % 2 ? -amp : amp), home.y, home.z});
    co_await tz::NextFrame{};
  }
  // The last offset is small but not zero, so the exact resting place is put back here.
  if (tz::GameObject* o = target.Get()) o->SetLocalPosition(home);
}

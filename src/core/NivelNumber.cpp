#include "core/NivelNumber.h"

#include "core/NivelMenu.h"
#include "platform/engine/Log.h"
#include "platform/framework/ProgressManager.h"

void LevelButton::Start() { Refresh(); }

void LevelButton::Refresh() {
  tz::ProgressManager* pm = tz::ProgressManager::Instance.Get();
  const tz::ProgressManager::LevelProgress* entry = pm ? pm->Find(SceneName) : nullptr;
  if (!entry) tz::Debug::Log("LevelButton: no progress entry for \"" + SceneName + "\"");
  bool unlocked = entry && entry->LevelUnlocked;
  if (tz::GameObject* lock = LockIcon.Get()) lock->SetActive(!unlocked);
  for (size_t i = 0; i < Stars.size(); ++i) {
    tz::Image* img = Stars[i].Get();
    if (!img) continue;
    bool got = entry && i < entry->CollectedStars.size() && entry->CollectedStars[i];
    img->sprite = got ? FullStarSprite : EmptyStarSprite;
  }
}

void NivelNumber::Start() { CantidadStars(); }

void NivelNumber::CantidadStars() {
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
  // A level whose lock icon shows is still locked: the press is ignored.
  tz::GameObject* lock = button->LockIcon.Get();
  if (lock && lock->activeSelf()) return;
  NivelMenu* menu = _nivelMenu.Get();
  if (!menu) {
    tz::Debug::Log("NivelNumber: no level menu on " + gameObject()->name());
    return;
  }
  menu->_dificultad = _dificultadNivel;
  menu->_stageLevelNumber = _queNivelEs;
  menu->SetearNivel(button->SceneName);
}

/*
 * Counts the seconds of a level and turns them into stars. Update advances the count until
 * FinalizoNivel stops it and has the time rated against three thresholds. The result stays in
 * _starsObtained, which AnimStars and ShowText read afterwards, so the rating or SetStars has to
 * come before them.
 */
#include "core/NivelManager.h"

#include <string>

#include "core/ProgressManagerTazu.h"
#include "core/GameSignals.h"
#include "platform/engine/Log.h"

using tz::Debug;

NivelManager::NivelManager() {
  Bind<&NivelManager::FinalizoNivel>("FinalizoNivel");
  Bind<&NivelManager::CheckeoTiempoFinal>("CheckeoTiempoFinal");
}

void NivelManager::Start() {
  // Emit returns how many listeners were called, so 0 means nothing is there to play theme 0.
  if (engine().Get<GameSignals>().colocarTema.Emit(0) == 0) Debug::Log("NivelManager: no music player");
}

void NivelManager::Update() {
  Timer += engine().time().deltaTime;
  // One frame adds at most one step, however long it was. While _timeEnabled is off, Timer still
  // grows but the count and the label stand still.
  if (Timer >= static_cast<float>(DelayAmount) && _timeEnabled) {
    Timer = 0;
    _tiempoTranscurrido += 1;
    if (tz::Text* t = _tiempoTranscurridoText.Get()) t->text = std::to_string(_tiempoTranscurrido) + " s";
  }
}

void NivelManager::FinalizoNivel() {
  // Stopped before rating, so the time on the label is the time that gets rated.
  _timeEnabled = false;
  CheckeoTiempoFinal();
}

void NivelManager::CheckeoTiempoFinal() {
  if (_lapsoTiempo.size() < 3) {
    Debug::Log("NivelManager: _lapsoTiempo needs 3 thresholds, has " + std::to_string(_lapsoTiempo.size()));
    return;
  }
  const int t = _tiempoTranscurrido;
  const int l0 = _lapsoTiempo[0], l1 = _lapsoTiempo[1], l2 = _lapsoTiempo[2];
  // The bands include their lower bound and exclude the upper one. With thresholds 10, 30 and 60,
  // 29 s gives three stars, 30 s two and 60 s one; 5 s matches no band and leaves _starsObtained
  // as it was.
  if (l0 <= t && t < l1) {
    _starsObtained = 3;
    StarsToProgress(3);
  }
  if (l1 <= t && t < l2) {
    _starsObtained = 2;
    StarsToProgress(2);
  }
  if (t >= l2) {
    _starsObtained = 1;
    StarsToProgress(1);
  }
}

void NivelManager::SetStars(int _setCountStars) {
  _starsObtained = _setCountStars;
  StarsToProgress(_setCountStars);
}

// The leading :: selects the free function; without it the method would call itself without end.
void NivelManager::StarsToProgress(int _amount) { ::StarsToProgress(_amount); }

void NivelManager::AnimStars(int _number) {
  if (_starsObtained < _number) return;
  if (_number < 0 || static_cast<size_t>(_number) >= _dtAnim.size()) {
    Debug::Log("NivelManager: no star tween at index " + std::to_string(_number));
    return;
  }
  tz::TweenAnimation* tw = _dtAnim[static_cast<size_t>(_number)].Get();
  if (!tw) {
    Debug::Log("NivelManager: star tween " + std::to_string(_number) + " is missing");
    return;
  }
  // The list entry supplies the object and the id picks the tween on it: index 1 restarts "fade1"
  // on the object of _dtAnim[1].
  const std::string id = "fade" + std::to_string(_number);
  if (tz::TweenAnimation::RestartById(tw->gameObject(), id) == 0) Debug::Log("NivelManager: no tween " + id);
}

void NivelManager::ShowText(tz::GameObject* _gameOb) {
  _starCount += 1;
  // Counts its own calls and shows the object of the one matching the rating: with 2 stars the
  // second call shows its object, the first and third do nothing. With 0 stars none matches, as
  // the count is already 1 at the first call.
  if (_starsObtained != _starCount) return;
  if (_gameOb) _gameOb->SetActive(true);
  else Debug::Log("NivelManager: ShowText without an object");
}

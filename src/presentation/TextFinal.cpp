/*
 * Runs the whole rating sequence once, at start: it reads the star count, plays the common effect,
 * sets the banner for the rating and then shows the continue button. A missing object is logged or
 * skipped without stopping the later steps, so the button appears for any rating.
 */
#include "presentation/TextFinal.h"

#include "core/NivelManager.h"
#include "platform/engine/Log.h"

using tz::Debug;

TextFinal::TextFinal() { Bind<&TextFinal::ChangeTextImg>("ChangeTextImg"); }

void TextFinal::Start() { ChangeTextImg(); }

void TextFinal::PlayEffect(size_t index) {
  tz::FeedbackPlayer* p = index < _sfx.size() ? _sfx[index].Get() : nullptr;
  if (!p) {
    Debug::Log("TextFinal: no effect " + std::to_string(index));
    return;
  }
  p->PlayFeedbacks();
}

void TextFinal::SetBanner(size_t index) {
  tz::Image* img = _textImg.Get();
  if (!img) {
    Debug::Log("TextFinal: no banner image set");
    return;
  }
  if (index >= _optionTexts.size()) {
    Debug::Log("TextFinal: no banner picture " + std::to_string(index));
    return;
  }
  img->sprite = _optionTexts[index];
}

void TextFinal::ChangeTextImg() {
  // Without a manager, the count already stored in _totalStars decides the banner.
  if (NivelManager* m = _nivelManager.Get()) _totalStars = m->_starsObtained;
  else Debug::Log("TextFinal: no NivelManager set; the rating stays " + std::to_string(_totalStars));

  PlayEffect(0);
  switch (_totalStars) {
    case 3:
      if (tz::Component* s = _shadow.Get()) s->SetEnabled(false);
      else Debug::Log("TextFinal: no banner shadow set");
      // Pictures are indexed from 0, so 3 stars take entry 2 and 1 star takes entry 0.
      SetBanner(2);
      PlayEffect(1);
      if (tz::Image* img = _textImg.Get()) img->material = _rainbowMat.name;
      break;
    case 2:
      SetBanner(1);
      break;
    case 1:
      SetBanner(0);
      break;
    default:
      break;  // no rating picture: the banner stays as it is
  }

  if (tz::GameObject* b = _btnContinuar.Get()) b->SetActive(true);
  else Debug::Log("TextFinal: no continue button set");
}

#pragma once
// The end-of-level rating banner: a picture for 1, 2 or 3 stars, the rainbow
// look without shadow for 3, its effects, then the continue button.
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Ui.h"
#include "platform/fx/FeedbackPlayer.h"

class NivelManager;

class TextFinal : public tz::Component {
 public:
  tz::Ref<NivelManager> _nivelManager;  // scene
  int _totalStars = 0;
  tz::Ref<tz::Image> _textImg;          // scene: the banner
  std::vector<std::string> _optionTexts;  // scene: pictures for 1, 2, 3 stars
  tz::Ref<tz::Component> _shadow;       // scene: the banner's shadow effect
  tz::Material _rainbowMat;             // scene
  std::vector<tz::Ref<tz::FeedbackPlayer>> _sfx;  // scene: 0 always, 1 for 3 stars
  tz::Ref<tz::GameObject> _btnContinuar;  // scene

  TextFinal();
  void Start() override;
  void Update() override {}
  void ChangeTextImg();

 private:
  void PlayEffect(size_t index);
  void SetBanner(size_t index);
};

#pragma once
// The question a chest that opens through a rewarded ad asks when the player
// touches it (layout "chest_question"): it shows what the chest holds and asks
// "Watch a video to open it?". "Yes" is the chest's open action (CofreAd's
// CheckAd, which asks for the "cofre" ad); "No" (also the back key) leaves the
// chest closed and the player walks on. The focus starts on "No".
//
// While it is up the game holds still (time scale 0) and the character reads
// no input, so the key that answers is not also a jump; both come back when
// the screen goes, at the end of the frame of the answer.
#include "platform/engine/Engine.h"
#include "platform/engine/Ui.h"

class CofreAd;

namespace tazu {

class ChestQuestion : public tz::Component {
 public:
  static constexpr const char* kLayout = "chest_question";

  tz::Ref<CofreAd> _cofre;  // the chest asking (set by whoever opens the screen)

  // Shows the question for `chest` on the scene's screen stack; returns it, or
  // null when the layout could not be built.
  static ChestQuestion* Ask(tz::Engine& e, CofreAd* chest);
  // True while a chest question is up in the scene.
  static bool IsOpen(tz::Engine& e);

  ChestQuestion();
  void Start() override;
  void OnDestroy() override;

  // The answers (the layout's buttons).
  void Si();
  void No();

 private:
  void ShowContents();
  void Hold(bool on);
  bool _holding = false;
  bool _focusWasShown = false;
  bool _answeredYes = false;
  float _savedTimeScale = 1;
  tz::Ref<tz::Component> _input;  // the character's input layer, switched off while asking
};

void RegisterChestQuestion();

}  // namespace tazu

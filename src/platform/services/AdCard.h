#pragma once
// On-screen pieces of the simulated ad network (window only):
//  - the banner strip across the top of the screen (persistent canvas, sort 900);
//  - the full-screen ad card (persistent canvas, sort 1000): an interstitial
//    with a "Cerrar" button, or a rewarded interstitial with a countdown
//    ("Recompensa en 5") and a "Saltar" button.
// While a card is up it pauses the game (time scale 0) and takes the input
// (engine().ui().modalRoot); both are restored to what they were when it goes.
#include <functional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Ui.h"

namespace tz {

class Engine;
class GameObject;

class AdCard : public Component {
 public:
  enum class Kind : unsigned char { Interstitial, Rewarded };

  // How a card went: the rewarded countdown ran out, the player skipped it,
  // the player closed the interstitial, or it was destroyed unanswered (the
  // engine shut down).
  enum class Result : unsigned char { Completed, Skipped, Closed, Dropped };

  // Builds a card in `engine` and puts it up; `onDone` runs once when it goes.
  static AdCard* Open(Engine& engine, Kind kind, int countdownSeconds, std::function<void(Result)> onDone);
  // Builds the banner strip; returns its root object.
  static GameObject* MakeBanner(Engine& engine);

  Kind kind() const { return _kind; }
  int secondsLeft() const { return _secondsLeft; }
  Button* closeButton() const { return _close.Get(); }   // interstitial
  Button* skipButton() const { return _skip.Get(); }     // rewarded
  Text* countdownText() const { return _countdown.Get(); }

  // The player's answers (the buttons call these).
  void Close();
  void Skip();

  void Awake() override;
  void OnDestroy() override;

 private:
  Routine Countdown();
  void Finish(Result result);
  void Restore();

  Kind _kind = Kind::Interstitial;
  int _secondsLeft = 0;
  bool _done = false;
  bool _paused = false;
  float _savedTimeScale = 1;
  Ref<GameObject> _savedModal;
  Ref<Button> _close;
  Ref<Button> _skip;
  Ref<Text> _countdown;
  std::function<void(Result)> _onDone;
};

}  // namespace tz

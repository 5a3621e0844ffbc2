#pragma once
// The key chooser (layout "settings_keys", from Settings > Controls): one
// button per game button of options::KeyActions, "Jump: C". Pressing one
// waits for the next key pressed and gives it to that game button (a button
// that had the key takes the old one); Escape, or pressing the same button
// again, keeps the key as it was. The keys the game keeps for itself (the
// debug keys, Space, Escape) are refused with a line on the screen.
#include <string>

#include "platform/engine/Engine.h"

namespace tazu {

class KeyBindingsScreen : public tz::Component {
 public:
  KeyBindingsScreen();
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  // Every game button back on its default key.
  void Defaults();
  // The game button waiting for its key, empty when none.
  const std::string& Waiting() const { return _waiting; }
  // "Jump: C" in the player's language.
  static std::string Caption(std::string_view button);

  static constexpr float kCellW = 104, kCellH = 30, kGapX = 4, kGapY = 4;
  static constexpr int kColumns = 4;

 private:
  void Press(const std::string& button);
  void Stop();
  void Refresh();
  void Hint(const std::string& text);
  std::string _waiting;
  uint64_t _since = 0;       // tick the wait began (that tick's keys are the press itself)
  uint64_t _releaseAt = 0;   // tick from which the screens may read keys again
  uint64_t _shownLanguage = 0;
};

}  // namespace tazu

#pragma once
// The settings screen (layout "settings"): the settings in groups, one page
// each under "Pages", chosen by the tabs "Tab" + page name. Every button named
// after a setting steps it on a press and shows "Name: value"; the change is
// saved and takes effect at once. Export and Import carry the save through
// `<data dir>/tazu-save.json`; ResetProgress (behind the "confirm_reset"
// panel) wipes the progress and keeps the settings and the privacy answer.
#include <string>

#include "platform/engine/Engine.h"

namespace tazu {

class SettingsScreen : public tz::Component {
 public:
  SettingsScreen();
  // Where Export writes and Import reads (the data directory's save file by default).
  std::string saveFile;

  void Start() override;
  void Update() override;

  void Export();
  void Import();
  // Profile keys (except settings and the privacy answer) and the level
  // progress go; the main menu loads again.
  void ResetProgress();

  // The caption a setting button shows now.
  static std::string Caption(const std::string& button);
  // Shows one group of settings ("Sound", "Controls", "Display", "Assists",
  // "Data"); its tab looks selected.
  void ShowPage(const std::string& page);

 private:
  void Press(const std::string& button);
  void Refresh();
  void Status(const std::string& key, const std::string& detail = {});
  uint64_t _shownLanguage = 0;
};

}  // namespace tazu

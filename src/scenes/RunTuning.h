#pragma once
// The run's tunables, read from <assets>/run.json (the scene values of a level
// run that are not a map's own):
//   "startingLives"          the lives keeper's starting lives (1..99)
//   "respawnSeconds"         from a death with lives left to the respawn at the checkpoint
//   "reviveSeconds"          the revive panel's countdown
//   "reviveSecondsAfterAd"   the least countdown left after a video that did not pay
//   "finishAfterLoveSeconds" from the end of the love scene to the end panel
// A missing or broken file, or a value out of its range, logs one line and
// leaves that value as below. The settings file's "startingLives" (testers,
// tools/soak) wins over this file's.
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace tazu {

struct RunTuning {
  int startingLives = 3;
  float respawnSeconds = 1.0f;
  float reviveSeconds = 10.0f;
  float reviveSecondsAfterAd = 4.0f;
  float finishAfterLoveSeconds = 1.0f;

  // The game's tunables, read once from <assets>/run.json.
  static const RunTuning& Game();
  // Parses a document; `source` names it in the log lines.
  static RunTuning FromJson(const nlohmann::json& doc, const std::string& source);
  // The lives a new lives keeper starts with: the settings file's
  // "startingLives" when it has one, else this file's.
  int StartingLives() const;
};

}  // namespace tazu

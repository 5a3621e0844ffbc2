#pragma once
// What must hold after every tick of any play, checked by the random-input
// soak (and by replays of its recordings, --check):
//   - no soft-lock: the scene, the player's position, the HUD or the set of
//     buttons on screen changes at least once a minute of unpaused game time
//     (time paused on purpose by the player does not count);
//   - coins never negative; lives, health, character level and experience
//     within their ranges, and a level starts with a life to lose; every saved key of the profile of its type and,
//     for the keyed families and flags, one of its values;
//   - after every commit the profile database and the progress file read
//     back whole, and the database holds what the game wrote.
#include <cstdint>
#include <string>

#include "platform/engine/Engine.h"

namespace tazu {

class SoakChecks {
 public:
  // Seconds of unpaused game time without any change that count as a soft-lock.
  static constexpr double kSoftLockSeconds = 60;
  // Current lives the level menu's extra-life launch gives, whatever the maximum.
  static constexpr int kExtraLifeLives = 3;

  // `dataDir` holds the profile database and the progress file.
  SoakChecks(tz::Engine& engine, std::string dataDir);
  // After a tick: empty while everything holds, else what broke.
  std::string Check();
  // Seconds of unpaused game time since the last change (the soak player
  // tries harder when nothing moves).
  double StillSeconds() const { return _still; }

 private:
  std::string CheckValues() const;
  std::string CheckSaves();
  uint64_t Fingerprint() const;

  tz::Engine& _engine;
  std::string _dataDir;
  uint64_t _lastPrint = 0;
  double _still = 0;
  uint64_t _dbStamp = 0;
  bool _dbPending = false;  // a commit happened and is not compared yet
  std::string _lastScene;
  int _sceneTicks = 0;  // ticks since the scene loaded
  uint64_t _progressStamp = 0;
};

// The saved profile's rules for one key and value: empty when the key is
// unknown or the value fits, else what is wrong.
std::string CheckProfileValue(const std::string& key, const tz::PrefStore::Value& value);

}  // namespace tazu

#pragma once
// A fingerprint of where a run ended: frame, scene, the whole saved profile,
// the saved level progress, the player's position and the debug log. A replay
// of a recording must end with the same fingerprint as the run it recorded.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"

namespace tazu {

struct EndState {
  uint64_t hash = 0;
  std::string summary;  // the main parts in words, for a mismatch message
};

EndState CaptureEndState(tz::Engine& engine, const std::vector<std::string>& logLines);
// The hash as the recordings write it: 16 hex digits.
std::string HashText(uint64_t hash);

}  // namespace tazu

#pragma once
// A fingerprint of the whole game state, for determinism checks and replays:
// every object's name, active flag and position, every health, label and
// image fill, the run's coins, kills, chests and timer, the lives, the clock
// and the random source's position. The same inputs and seed give the same
// hash; any change in behaviour changes it.
#include <cstdint>
#include <string>

#include "platform/engine/Engine.h"

namespace tazu {

uint64_t StateHash(tz::Engine& e);
// 16 lower-case hex digits.
std::string HashHex(uint64_t h);
// FNV-1a over raw bytes (frames, files).
uint64_t HashBytes(const void* data, size_t size, uint64_t h = 1469598103934665603ull);

}  // namespace tazu

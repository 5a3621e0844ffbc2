#pragma once
// The soak player: random but plausible input, fed between ticks through the
// same input the keyboard and touch screen use (so a recorder sees all of it).
// In a level it runs mostly forward, jumps, attacks, casts, dashes and now and
// then pauses or taps a button on screen; on other screens it taps the buttons
// it sees. When nothing has changed for a while it taps and pauses more, the
// way a stuck player would. Its random source is its own, seeded, and apart
// from the game's.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"

namespace tazu {

class Monkey {
 public:
  Monkey(tz::Engine& engine, uint64_t seed);
  // Feeds the inputs of the coming tick. `stillSeconds`: how long nothing changed.
  void Feed(double stillSeconds);
  // Lets go of everything it holds.
  void ReleaseAll();

 private:
  struct Hold {
    std::string button;
    uint64_t until;  // frame at which it is released
  };
  bool Chance(double perSecond);
  int Between(int lo, int hi);
  void HoldFor(const std::string& button, int ticks);
  bool Holding(const std::string& button) const;
  // Puts a finger on a random visible button; false when there is none.
  bool TapSomeButton();

  tz::Engine& _engine;
  std::mt19937_64 _rng;
  std::vector<Hold> _holds;
  bool _touching = false;
  float _touchX = 0, _touchY = 0;
  uint64_t _liftAt = 0;
  uint64_t _pausedSince = 0;
};

}  // namespace tazu

#pragma once
// Helpers shared by the ad tests.
#include "combat/CofreAd.h"
#include "core/GameSignals.h"
#include "platform/services/AdUnits.h"
#include "platform/services/Ads.h"
#include "platform/services/Settings.h"
#include "platform/engine/Engine.h"

namespace adstest {

// Runs the engine for about `seconds` of ticks.
inline void TickSeconds(tz::Engine& e, double seconds) {
  const int n = static_cast<int>(seconds * 60 + 0.5);
  for (int i = 0; i < n; ++i) e.Tick();
}

// A chest that counts its drops.
class CountingCofre : public CofreAd {
 public:
  int drops = 0;
  void Dropear() override { ++drops; }
};

}  // namespace adstest

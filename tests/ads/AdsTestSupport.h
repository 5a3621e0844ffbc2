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

// A fresh ad state for each test: default settings, the simulated network
// completing every ad without cards, no hooks left from an earlier test.
inline void ResetAds() {
  tz::Settings::Reset();
  tz::Ads::SetMode("complete");
  tz::Ads::SetInteractive(false);
  tz::Ads::Reset();
  tz::AdUnits::Reset();
}

// A chest that counts its drops.
class CountingCofre : public CofreAd {
 public:
  int drops = 0;
  void Dropear() override { ++drops; }
};

}  // namespace adstest

#include "platform/engine/Haptics.h"

#include <algorithm>
#include <cmath>

namespace tz {

namespace {
// The backend's player: one per process, like the window that plays it.
Haptics::Device& Installed() {
  static Haptics::Device device;
  return device;
}
}  // namespace

void Haptics::Rumble(float strength, int milliseconds) {
  if (!enabled || milliseconds <= 0 || !std::isfinite(strength)) return;
  ++played;
  if (Installed()) Installed()(std::clamp(strength, 0.f, 1.f), std::min(milliseconds, 2000));
}

void Haptics::SetDevice(Device device) { Installed() = std::move(device); }

}  // namespace tz

#include "app/web/WebBindings.h"

namespace tazu {

namespace {

// Same buttons as the desktop's keyboard table, by physical key position.
// P, Q, W, A, X, Z and Space are debug keys and stay off it.
constexpr tz::WebKeyBinding kKeys[] = {
    {"ArrowLeft", "Left"},   {"ArrowRight", "Right"},    {"ArrowUp", "Up"},
    {"ArrowUp", "Jump"},     {"ArrowDown", "Down"},      {"KeyC", "Jump"},
    {"KeyV", "Shoot"},       {"KeyB", "Fire"},           {"KeyN", "Jupiter"},
    {"KeyF", "Particula"},   {"KeyG", "Dash"},           {"KeyH", "ThirdShoot"},
    {"KeyJ", "FourthShoot"}, {"KeyK", "SecondaryShoot"}, {"Escape", "Pause"},
    {"ShiftLeft", "Dash"},   {"KeyR", "Reload"},         {"KeyM", "Zoom"},
};

// Standard gamepad mapping indices.
constexpr tz::WebPadBinding kPadButtons[] = {
    {14, "Left"}, {15, "Right"}, {12, "Up"},      {13, "Down"},           {0, "Jump"},
    {2, "Shoot"}, {1, "Fire"},   {3, "Jupiter"},  {4, "Particula"},       {5, "Dash"},
    {9, "Pause"}, {8, "SecondaryShoot"}, {6, "ThirdShoot"}, {7, "FourthShoot"},
};

}  // namespace

const tz::WebBindings& BrowserBindings() {
  static const tz::WebBindings b{kKeys, kPadButtons, {"Left", "Right", "Up", "Down"}};
  return b;
}

}  // namespace tazu

/*
 * Ties SDL keys, gamepad buttons and gamepad axes to the game's button names in three constant
 * tables, handed out together as one shared object. An input may stand in several rows, and so may
 * a name: C is both Jump and Submit, and Jump is also on the up arrow.
 */
#include "app/InputBindings.h"

#include <SDL.h>

namespace tazu {

namespace {

using tz::KeyBinding;
using tz::PadAxisBinding;
using tz::PadButtonBinding;

// P, Q, W, A, X, Z and Space are debug keys and stay off this table.
constexpr KeyBinding kKeyBindings[] = {
    {SDLK_LEFT, "Left"},
    {SDLK_RIGHT, "Right"},
    {SDLK_UP, "Up"},
    {SDLK_UP, "Jump"},
    {SDLK_DOWN, "Down"},
    {SDLK_c, "Jump"},
    {SDLK_v, "Shoot"},
    {SDLK_b, "Fire"},
    {SDLK_n, "Jupiter"},
    {SDLK_f, "Particula"},
    {SDLK_g, "Dash"},
    {SDLK_h, "ThirdShoot"},
    {SDLK_j, "FourthShoot"},
    {SDLK_k, "SecondaryShoot"},
    {SDLK_ESCAPE, "Pause"},
    {SDLK_LSHIFT, "Dash"},
    {SDLK_r, "Reload"},
    {SDLK_m, "Zoom"},
    // Menus: press the focused button, go back.
    {SDLK_RETURN, "Submit"},
    {SDLK_KP_ENTER, "Submit"},
    {SDLK_c, "Submit"},
    {SDLK_ESCAPE, "Cancel"},
};

// A and B each have two rows, one for play and one for menus.
constexpr PadButtonBinding kPadButtonBindings[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, "Left"},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "Right"},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, "Up"},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, "Down"},
    {SDL_CONTROLLER_BUTTON_A, "Jump"},
    {SDL_CONTROLLER_BUTTON_X, "Shoot"},
    {SDL_CONTROLLER_BUTTON_B, "Fire"},
    {SDL_CONTROLLER_BUTTON_Y, "Jupiter"},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "Particula"},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "Dash"},
    {SDL_CONTROLLER_BUTTON_START, "Pause"},
    {SDL_CONTROLLER_BUTTON_BACK, "SecondaryShoot"},
    {SDL_CONTROLLER_BUTTON_A, "Submit"},
    {SDL_CONTROLLER_BUTTON_B, "Cancel"},
};

// SDL reports left and up as negative, so the first name belongs to the negative side. Triggers
// only go from zero upwards, so their first name is empty.
constexpr PadAxisBinding kPadAxisBindings[] = {
    {SDL_CONTROLLER_AXIS_LEFTX, "Left", "Right", 0.4f},
    {SDL_CONTROLLER_AXIS_LEFTY, "Up", "Down", 0.4f},
    {SDL_CONTROLLER_AXIS_TRIGGERLEFT, "", "ThirdShoot", 0.5f},
    {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, "", "FourthShoot", 0.5f},
};

}  // namespace

// Built on the first call; the reference stays valid until the program ends.
const tz::InputBindings& DesktopBindings() {
  static const tz::InputBindings b{kKeyBindings, kPadButtonBindings, kPadAxisBindings};
  return b;
}

}  // namespace tazu

/*
 * Plays the game with random input, one Feed per tick. Feed first releases the buttons and the
 * finger whose time is up, then chooses new input by situation: paused, outside a level, or in
 * one. Held buttons wait in a list with their release frame, and there is a single finger, so a
 * new tap starts only when it is up. Every choice draws from one seeded generator, so adding or
 * reordering a draw changes all later choices for the same seed.
 */
#include "app/Monkey.h"

#include <algorithm>
#include <array>

#include "core/Personaje.h"
#include "platform/engine/Ui.h"
#include "platform/framework/Pause.h"
#include "platform/engine/VirtualScreen.h"
#include "platform/render/SceneRenderer.h"

namespace tazu {

namespace {

constexpr std::array<const char*, 8> kAttacks{"Fire",    "Shoot",     "SecondaryShoot", "Jupiter",
                                              "Particula", "ThirdShoot", "FourthShoot",   "Dash"};

// Buttons a finger could press now, in draw order.
void CollectButtons(tz::GameObject* o, std::vector<tz::Button*>& out) {
  // An inactive or destroyed object hides its whole subtree, so its children are not visited.
  if (o->IsDestroyed() || !o->activeInHierarchy()) return;
  if (auto* b = o->GetComponent<tz::Button>(); b && b->interactable && b->IsActiveAndEnabled()) {
    tz::Rect r = b->ScreenRect();
    float cx = r.x + r.w / 2, cy = r.y + r.h / 2;
    // The centre has to be on screen because that is the point TapSomeButton touches.
    if (r.w > 0 && r.h > 0 && cx >= 0 && cy >= 0 && cx < tz::VirtualWidth(o->engine()) &&
        cy < tz::SceneRenderer::kHeight)
      out.push_back(b);
  }
  for (tz::GameObject* c : o->children()) CollectButtons(c, out);
}

}  // namespace

Monkey::Monkey(tz::Engine& engine, uint64_t seed) : _engine(engine), _rng(seed ^ 0x6d6f6e6b6579ull) {}

bool Monkey::Chance(double perSecond) {
  // Turns a rate per second into a chance per tick: with a step of 1/50 s, for example, a rate of
  // 2 would succeed on 1 tick in 25.
  return std::uniform_real_distribution<double>(0, 1)(_rng) < perSecond * tz::Time::kFixedDelta;
}

// Both ends are included.
int Monkey::Between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(_rng); }

bool Monkey::Holding(const std::string& button) const {
  return std::any_of(_holds.begin(), _holds.end(), [&](const Hold& h) { return h.button == button; });
}

// A button already held is left alone and its time is not extended, which keeps one entry and one
// release per button. Pressed at frame 100 for 3 ticks, it is released by the Feed at frame 103.
void Monkey::HoldFor(const std::string& button, int ticks) {
  if (Holding(button)) return;
  _engine.input().SetButton(button, true);
  _holds.push_back({button, _engine.time().frameCount + static_cast<uint64_t>(std::max(1, ticks))});
}

bool Monkey::TapSomeButton() {
  std::vector<tz::Button*> buttons;
  // An open modal is the only place searched, even when it holds no button.
  if (tz::GameObject* modal = _engine.ui().modalRoot.Get()) {
    CollectButtons(modal, buttons);
  } else {
    for (tz::GameObject* r : _engine.roots())
      if (r->GetComponent<tz::Canvas>()) CollectButtons(r, buttons);
  }
  if (buttons.empty()) return false;
  tz::Rect r = buttons[static_cast<size_t>(Between(0, static_cast<int>(buttons.size()) - 1))]->ScreenRect();
  _touchX = r.x + r.w / 2;
  _touchY = r.y + r.h / 2;
  _touching = true;
  _liftAt = _engine.time().frameCount + static_cast<uint64_t>(Between(2, 8));
  _engine.input().PushPointer({1, _touchX, _touchY, tz::PointerPhase::Down});
  return true;
}

// Sends the releases at once, whatever time was left on them.
void Monkey::ReleaseAll() {
  for (const Hold& h : _holds) _engine.input().SetButton(h.button, false);
  _holds.clear();
  if (_touching) _engine.input().PushPointer({1, _touchX, _touchY, tz::PointerPhase::Up});
  _touching = false;
}

void Monkey::Feed(double stillSeconds) {
  uint64_t now = _engine.time().frameCount;
  for (auto it = _holds.begin(); it != _holds.end();) {
    if (it->until <= now) {
      _engine.input().SetButton(it->button, false);
      it = _holds.erase(it);
    } else {
      ++it;
    }
  }
  if (_touching && _liftAt <= now) {
    _engine.input().PushPointer({1, _touchX, _touchY, tz::PointerPhase::Up});
    _touching = false;
  }
  bool stuck = stillSeconds > 15;

  if (tz::Pause::IsPaused()) {
    // A pause is a short break: resume, or use the pause screen's buttons.
    if (_pausedSince == 0) _pausedSince = now;
    // The limit is drawn anew each tick: nothing happens in the first 30 frames of a pause,
    // leaving grows likelier after that, and past 240 frames the test always passes.
    if (now - _pausedSince > static_cast<uint64_t>(Between(30, 240))) {
      if (Chance(2)) {
        // When there is no button to tap, control falls through to the Pause button.
        if (!_touching && Chance(30) && TapSomeButton()) return;
        HoldFor("Pause", Between(1, 4));
      }
    }
    return;
  }
  // Zero means "not paused", so the next pause is timed from its own start.
  _pausedSince = 0;

  bool inLevel = Personaje::_instance.Get() != nullptr;
  if (!inLevel) {
    // Menus, panels and end screens: tap what is there, about twice a second.
    if (!_touching && Chance(stuck ? 6 : 2)) TapSomeButton();
    return;
  }

  // A level: mostly forward, in bursts; sometimes back.
  if (!Holding("Left") && !Holding("Right") && Chance(3))
    HoldFor(Between(0, 9) < 7 ? "Right" : "Left", Between(15, 240));
  if (Chance(stuck ? 3 : 1.5)) HoldFor("Jump", Between(3, 30));
  if (Chance(2)) HoldFor(kAttacks[static_cast<size_t>(Between(0, kAttacks.size() - 1))], Between(1, 6));
  if (Chance(0.2)) HoldFor(Between(0, 1) ? "Up" : "Down", Between(5, 60));
  if (Chance(stuck ? 0.5 : 0.05)) HoldFor("Pause", Between(1, 4));
  if (!_touching && Chance(stuck ? 2 : 0.2)) TapSomeButton();
}

}  // namespace tazu

/*
 * Runs the ending as a timeline driven by one clock, _t. Start collects and hides the parts;
 * Update then reveals the lines, swaps them for the credits and finally leaves. Both the skip and
 * the end of the roll go through IrAlMenu, which latches _leaving so the menu loads once.
 */
#include "presentation/FinalJuego.h"

#include "platform/engine/Log.h"
#include "platform/framework/SceneLoader.h"
#include "presentation/Musica.h"

FinalJuego::FinalJuego() { Bind<&FinalJuego::IrAlMenu>("IrAlMenu"); }

void FinalJuego::Start() {
  if (tz::GameObject* lines = gameObject()->FindChild("Lines"))
    for (tz::GameObject* l : lines->children()) {
      l->SetActive(false);
      _lines.emplace_back(l);
    }
  else
    tz::Debug::Log("FinalJuego: no story lines");
  if (tz::GameObject* c = gameObject()->FindChild("Credits")) {
    _credits = c;
    _creditsY = c->localPosition().y;
    c->SetActive(false);
  } else {
    tz::Debug::Log("FinalJuego: no credits");
  }
  if (Musica* m = Musica::_instance.Get()) m->ColocarTema(_tema);
  tz::Debug::Log("final del juego");
}

bool FinalJuego::SkipPressed() const {
  const tz::Input& in = engine().input();
  if (in.AnyDown()) return true;
  for (const tz::PointerEvent& p : in.Pointers())
    if (p.phase == tz::PointerPhase::Down) return true;
  return false;
}

void FinalJuego::Update() {
  if (_leaving) return;
  // Unscaled time keeps the ending moving even when the game's time scale is zero.
  _t += engine().time().unscaledDeltaTime;
  if (_t >= _graceTime && SkipPressed()) {
    tz::Debug::Log("final saltado");
    IrAlMenu();
    return;
  }
  // The story, one line every _lineTime seconds (the first at once).
  while (_shown < static_cast<int>(_lines.size()) && _t >= static_cast<float>(_shown) * _lineTime) {
    // A long frame can reveal several lines: at 2.2 s apiece, _t = 5 catches up to three.
    if (tz::GameObject* l = _lines[static_cast<size_t>(_shown)].Get()) l->SetActive(true);
    ++_shown;
  }
  // With three lines the credits start at 3 * 2.2 + 2 = 8.6 s, and 300 pixels at 24 per second
  // last 12.5 s more.
  const float creditsAt = static_cast<float>(_lines.size()) * _lineTime + _holdTime;
  if (_t < creditsAt) return;
  tz::GameObject* credits = _credits.Get();
  if (!_rolling) {
    _rolling = true;
    // The story makes way for the credits.
    for (auto& l : _lines)
      if (tz::GameObject* o = l.Get()) o->SetActive(false);
    if (credits) credits->SetActive(true);
    if (tz::GameObject* shade = gameObject()->FindChild("Shade")) shade->SetActive(true);
    tz::Debug::Log("creditos");
  }
  const float rise = (_t - creditsAt) * _scrollSpeed;
  if (credits) {
    tz::Vec3 p = credits->localPosition();
    // Computed from the starting y rather than accumulated, so the frame rate does not change the
    // path.
    p.y = _creditsY - rise;
    credits->SetLocalPosition(p);
  }
  if (rise >= _creditsHeight) IrAlMenu();
}

void FinalJuego::IrAlMenu() {
  if (_leaving) return;
  _leaving = true;
  tz::SceneLoader::LoadScene(kMenu);
}

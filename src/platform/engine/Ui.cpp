/*
 * Turns this tick's pointer events into button clicks and implements the small presentation
 * components around them. For input, navigation runs first, then each pointer press is hit-tested
 * and remembered by pointer id, and the matching release decides whether the button's handlers
 * run. Hit testing walks the object trees in draw order, so later hits replace earlier ones. The
 * remaining components resolve sprite names, keep animator flags, hold one audio voice or hand a
 * link to the desktop.
 */
#include "platform/engine/Ui.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

// POSIX leaves this declaration to the program; the spawned link opener inherits the game's
// environment through it.
extern char** environ;

namespace tz {

// The pivot is a fraction of the size: a 40 x 20 box at (100, 50) with pivot (0.5, 0.5) starts at
// (80, 40).
Rect UiElement::ScreenRect() const {
  Vec3 p = gameObject()->position();
  return {p.x - size.x * pivot.x, p.y - size.y * pivot.y, size.x, size.y};
}

namespace {

// The names from the root down, as Engine::FindPath takes them.
std::string PathOf(const GameObject* o) {
  std::string path = o->name();
  for (const GameObject* p = o->parent(); p; p = p->parent()) path = p->name() + "/" + path;
  return path;
}

}  // namespace

// 18.3576 is the diagonal of a 16 x 9 rectangle, so the short side of a 6-inch screen is 6 * 9 /
// 18.3576 = 2.94 in. 270 px over that is about 91.8 px per inch, or 0.574 px per dp, which makes
// the 48 dp touch minimum about 27.5 px.
float ScreenMetrics::pixelsPerDp = 270.0f / (6.0f * 9.0f / 18.3576f) / 160.0f;

Rect UiElement::HitRect() const {
  Rect r = ScreenRect();
  const float min = ScreenMetrics::MinTouch();
  Vec2 c{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
  return Rect::FromCenter(c, {std::max(r.w, min), std::max(r.h, min)});
}

bool Button::Click() {
  if (!interactable || !IsActiveAndEnabled()) return false;
  // A click from outside a tick (a script's tap) is an input of its own; what
  // its handlers do (load a scene...) follows from it.
  Input& input = engine().input();
  InputObserver* outside = input.OutsideObserver();
  if (outside) {
    // Reported before the handlers run, while the button's path can still be read.
    outside->OnClick(PathOf(gameObject()));
    input.SetGameFeeding(true);
  }
  // Copy: a handler may change the listeners or destroy the button.
  auto handlers = _onClick;
  for (auto& h : handlers) h();
  if (outside) input.SetGameFeeding(false);
  return true;
}

namespace {

// A button under the point wins (the topmost); else the one whose grown
// finger area holds it with the nearest centre.
struct Hit {
  Button* exact = nullptr;
  Button* nearest = nullptr;
  float distance = 0;
};

// Depth-first in draw order; the last hit is the topmost.
void HitWalk(GameObject* o, Vec2 p, Hit& hit) {
  // An inactive or destroyed object hides its whole subtree from the pointer.
  if (!o->activeInHierarchy() || o->IsDestroyed()) return;
  if (auto* b = o->GetComponent<Button>())
    if (b->interactable && b->IsActiveAndEnabled()) {
      Rect r = b->ScreenRect();
      if (r.Contains(p)) {
        hit.exact = b;
      } else if (b->HitRect().Contains(p)) {
        float d = (Vec2{r.x + r.w * 0.5f, r.y + r.h * 0.5f} - p).Length();
        // Two 20 px buttons centred at x = 10 and x = 34 both have grown areas holding x = 21.5;
        // the first wins, 11.5 px against 12.5. The <= gives a tie to the one drawn later.
        if (!hit.nearest || d <= hit.distance) hit.nearest = b, hit.distance = d;
      }
    }
  for (GameObject* c : o->children()) HitWalk(c, p, hit);
}

}  // namespace

Button* Ui::HitTest(Vec2 p) const {
  Hit best;
  if (GameObject* modal = modalRoot.Get()) {
    // With a modal root set, a miss returns null and does not fall through to the canvases
    // beneath.
    HitWalk(modal, p, best);
    return best.exact ? best.exact : best.nearest;
  }
  std::vector<std::pair<int, GameObject*>> canvases;
  for (GameObject* r : _engine.roots())
    if (auto* c = r->GetComponent<Canvas>()) canvases.push_back({c->sortOrder, r});
  // Stable, so canvases with equal sortOrder keep their root order and the later root still wins.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](auto& a, auto& b) { return a.first < b.first; });
  for (auto& [order, root] : canvases) HitWalk(root, p, best);
  // An exact hit beats a near miss even when the near miss is on a higher canvas.
  return best.exact ? best.exact : best.nearest;
}

void Ui::ProcessInput() {
  ProcessNavigation();
  for (const PointerEvent& e : _engine.input().Pointers()) {
    Vec2 p{e.x, e.y};
    if (e.phase == PointerPhase::Down) _focusShown = false;  // the pointer took over
    auto held = std::find_if(_held.begin(), _held.end(), [&](const HeldPointer& h) { return h.id == e.id; });
    if (e.phase == PointerPhase::Down) {
      if (held == _held.end()) _held.push_back({e.id, p});
      else held->pos = p;
      if (Button* b = HitTest(p)) {
        // A count, not a flag: with two fingers on one button, lifting one leaves it pressed.
        b->_pressed++;
        _presses.push_back({e.id, Ref<Button>(b)});
      }
    } else if (e.phase == PointerPhase::Move) {
      if (held != _held.end()) held->pos = p;
    } else {
      // Any phase other than Down and Move ends the pointer, whether or not it pressed a button.
      if (held != _held.end()) _held.erase(held);
      for (auto it = _presses.begin(); it != _presses.end();) {
        if (it->id != e.id) {
          ++it;
          continue;
        }
        Button* b = it->button.Get();
        // The entry is removed before the click, so the loop no longer depends on it when handlers
        // run.
        it = _presses.erase(it);
        if (!b) continue;
        b->_pressed = std::max(0, b->_pressed - 1);
        // Tests the pressed button's own grown area instead of a new HitTest, so a finger that
        // slid slightly off still clicks. Click checks again that the button is interactable.
        if (b->HitRect().Contains(p)) b->Click();
      }
    }
  }
}

std::string SpriteLibrary::Resolve(const std::string& category, const std::string& label) const {
  auto c = entries.find(category);
  if (c != entries.end()) {
    auto l = c->second.find(label);
    if (l != c->second.end()) return l->second;
  }
  return category + "." + label;
}

// The sprite name is worked out once, here; later changes to the library show only after another
// call. Without a SpriteRenderer the pair is still stored.
void SpriteResolver::SetCategoryAndLabel(const std::string& category, const std::string& label) {
  _category = category;
  _label = label;
  auto* sr = gameObject()->GetComponent<SpriteRenderer>();
  if (!sr) return;
  if (auto* lib = gameObject()->GetComponentInParent<SpriteLibrary>()) sr->sprite = lib->Resolve(category, label);
  else sr->sprite = category + "." + label;
}

// An id is an index into _params, which only grows, so ids stay valid for the animator's lifetime.
int Animator::AddParameter(const std::string& name) {
  int id = ParameterId(name);
  if (id >= 0) return id;
  _params.push_back({name, false});
  return static_cast<int>(_params.size()) - 1;
}

int Animator::ParameterId(const std::string& name) const {
  for (size_t i = 0; i < _params.size(); ++i)
    if (_params[i].first == name) return static_cast<int>(i);
  return -1;
}

// Setting an unknown name creates the parameter, while reading one gets id -1 and returns false
// without adding it.
void Animator::SetBool(const std::string& name, bool v) { SetBool(AddParameter(name), v); }
void Animator::SetBool(int id, bool v) {
  if (id < 0 || id >= static_cast<int>(_params.size())) {
    Debug::LogError("animator parameter id " + std::to_string(id) + " out of range");
    return;
  }
  _params[id].second = v;
}
bool Animator::GetBool(const std::string& name) const { return GetBool(ParameterId(name)); }
bool Animator::GetBool(int id) const {
  if (id < 0 || id >= static_cast<int>(_params.size())) return false;
  return _params[id].second;
}

// One voice per source: playing again cuts the previous sound. Voice 0 means nothing was started.
void AudioSource::Play() {
  auto& dev = engine().audio();
  if (_voice) dev.Stop(_voice);
  _voice = dev.Play(clip, loop, volume);
}

void AudioSource::Stop() {
  if (_voice) engine().audio().Stop(_voice);
  _voice = 0;
}

bool AudioSource::isPlaying() const { return _voice && gameObject()->engine().audio().IsPlaying(_voice); }

float PixelPerfectCamera::Closeness() const {
  // The cast keeps the fraction: 44 / 27 in integers would give 1 instead of about 1.63.
  return assetsPPU > 0 ? static_cast<float>(assetsPPU) / kWidePPU : 1.0f;
}

int PixelPerfectCamera::Zoom() const { return std::max(1, renderZoom); }

void ExternalLink::Open(const std::string& url) {
  if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
    Debug::LogError("refusing to open a link that is not http(s): " + url);
    return;
  }
  // Emit returns how many listeners ran, so a single one is enough to keep the desktop opener from
  // starting.
  if (Engine::HasCurrent() && Engine::Current().Get<ExternalLink>().opener.Emit(url) > 0) return;
  // The URL is one argument to the desktop opener; no shell is involved.
  const char* argv[] = {"xdg-open", url.c_str(), nullptr};
  pid_t pid;
  // posix_spawnp searches PATH and returns an error number directly, with 0 for success.
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
    Debug::LogError("could not start xdg-open for " + url);
    return;
  }
  // Reap later without blocking the game: a detached waiter is not worth a thread here.
  waitpid(pid, nullptr, WNOHANG);
}

}  // namespace tz

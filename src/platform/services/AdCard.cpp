/*
 * Builds the banner strip and the ad cards out of small helpers for nodes, boxes, labels and
 * buttons. Open creates a card and gives it the callback, and Awake then freezes time and takes
 * the input. The card's buttons and its countdown both end in Finish, which undoes the pause,
 * destroys the card and reports the result. A card destroyed any other way reports from OnDestroy
 * instead; the _done flag they share keeps the callback from running twice.
 */
#include "platform/services/AdCard.h"

#include "platform/engine/VirtualScreen.h"

#include "platform/services/Localization.h"

#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace tz {

namespace {

// The game's menu palette: deep plum panels, warm gold lettering.
constexpr Tint kStrip = Tint::Rgb(48, 28, 64);
constexpr Tint kGold = Tint::Rgb(255, 206, 84);
constexpr Tint kShade = Tint{0, 0, 0, 0.85f};
constexpr Tint kButtonText = Tint::Rgb(60, 36, 20);
// Lettering on the tan panel: dark enough to read (contrast 4.5:1 or more).
constexpr Tint kPanelTitle = Tint::Rgb(140, 44, 20);
constexpr Tint kPanelText = Tint::Rgb(60, 36, 20);

// The offsets in Open are worked out by hand from this size: the 300 x 170 panel sits at x = (480
// - 300) / 2 = 90 and y = (270 - 170) / 2 = 50. A change to either size needs new offsets.
constexpr float kScreenW = 480;
constexpr float kScreenH = 270;

GameObject* Node(GameObject* parent, const char* name, float x, float y) {
  GameObject* o = parent->engine().CreateObject(name, parent);
  o->SetLocalPosition({x, y});
  return o;
}

Image* Box(GameObject* parent, const char* name, const std::string& sprite, float x, float y, float w, float h,
            Tint color) {
  auto* i = Node(parent, name, x, y)->AddComponent<Image>();
  i->sprite = sprite;
  i->size = {w, h};
  i->color = color;
  return i;
}

Text* Label(GameObject* parent, const char* name, float x, float y, float w, float h, const std::string& text,
            int scale, Tint color) {
  auto* t = Node(parent, name, x, y)->AddComponent<Text>();
  t->size = {w, h};
  t->text = text;
  t->scale = scale;
  t->align = TextAlign::Center;
  t->color = color;
  return t;
}

Button* MakeCardButton(GameObject* parent, const char* name, const std::string& text, float x, float y, float w,
                       float h) {
  // Image and Button sit on one object with one size, and the label fills the same box, so the
  // centred text stays in the middle of the picture.
  Image* bg = Box(parent, name, "button", x, y, w, h, Tint::White());
  bg->nineSlice = true;
  auto* b = bg->gameObject()->AddComponent<Button>();
  b->size = {w, h};
  b->pressedSprite = "button.pressed";
  Text* t = Label(bg->gameObject(), "Label", 0, 0, w, h, text, 1, kButtonText);
  t->shadow = false;
  return b;
}

std::string CountdownLine(int seconds) { return Localization::Get("ad_reward_in") + " " + std::to_string(seconds); }

}  // namespace

GameObject* AdCard::MakeBanner(Engine& engine) {
  GameObject* root = nullptr;
  engine.Build([&] {
    root = engine.CreateObject("AdBanner");
    root->AddComponent<Canvas>()->sortOrder = 900;
    Box(root, "Strip", "", 0, 0, kScreenW, 20, kStrip)->gameObject()->AddComponent<UiAnchor>()->edge =
        UiAnchor::Edge::Stretch;
    Label(root, "Label", 0, 0, kScreenW, 20, Localization::Get("ad_banner") + " - Tazu", 1, kGold);
  });
  engine.DontDestroyOnLoad(root);
  return root;
}

AdCard* AdCard::Open(Engine& engine, Kind kind, int countdownSeconds, std::function<void(Result)> onDone) {
  AdCard* card = nullptr;
  engine.Build([&] {
    GameObject* root = engine.CreateObject("AdCard");
    root->AddComponent<Canvas>()->sortOrder = 1000;
    Box(root, "Shade", "", 0, 0, kScreenW, kScreenH, kShade)->gameObject()->AddComponent<UiAnchor>()->edge =
        UiAnchor::Edge::Stretch;
    Image* panel = Box(root, "Panel", "panel", 90, 50, 300, 170, Tint::White());
    panel->nineSlice = true;
    GameObject* p = panel->gameObject();
    Label(p, "Title", 0, 16, 300, 20, Localization::Get("ad_banner"), 2, kPanelTitle)->shadow = false;
    Label(p, "Body", 0, 52, 300, 16, Localization::Get("ad_body"), 1, kPanelText)->shadow = false;
    // Awake reads _kind, and the countdown it starts reads _secondsLeft, so the card depends on
    // Awake not running until this function has filled them in.
    card = root->AddComponent<AdCard>();
    card->_kind = kind;
    card->_onDone = std::move(onDone);
    if (kind == Kind::Interstitial) {
      Button* b = MakeCardButton(p, "Cerrar", Localization::Get("ad_close"), 110, 124, 80, 24);
      // The listener keeps a Ref and checks it at each press, so a press that arrives after the
      // card is gone does nothing.
      Ref<AdCard> self = card;
      b->AddListener([self] {
        if (AdCard* c = self.Get()) c->Close();
      });
      card->_close = b;
    } else {
      // Zero or a negative count becomes 1, so a rewarded card stays up for at least one second
      // before it can complete.
      card->_secondsLeft = countdownSeconds > 0 ? countdownSeconds : 1;
      Text* countdown = Label(p, "Countdown", 0, 84, 300, 16, CountdownLine(card->_secondsLeft), 1, kPanelTitle);
      countdown->shadow = false;
      card->_countdown = countdown;
      Button* b = MakeCardButton(p, "Saltar", Localization::Get("ad_skip"), 110, 124, 80, 24);
      Ref<AdCard> self = card;
      b->AddListener([self] {
        if (AdCard* c = self.Get()) c->Skip();
      });
      card->_skip = b;
    }
  });
  engine.DontDestroyOnLoad(card->gameObject());
  return card;
}

void AdCard::Awake() {
  // Pause the game and take the input for as long as the card is up.
  Engine& e = engine();
  // Save both values before overwriting them. A card opened over another one saves time scale 0
  // and the lower card as modal root, so closing it leaves the lower card still in charge.
  _savedTimeScale = e.time().timeScale;
  _savedModal = e.ui().modalRoot;
  e.time().timeScale = 0;
  e.ui().modalRoot = gameObject();
  _paused = true;
  if (_kind == Kind::Rewarded) StartRoutine(Countdown());
}

Routine AdCard::Countdown() {
  // Starting from 5 this shows 5, 4, 3, 2, 1, one second each, and completes after five seconds
  // without ever showing 0. The wait must be in real seconds, because the card itself has set the
  // time scale to 0 and a scaled wait would not advance.
  while (_secondsLeft > 0) {
    if (Text* t = _countdown.Get()) t->text = CountdownLine(_secondsLeft);
    co_await WaitRealSeconds(1);
    --_secondsLeft;
  }
  Finish(Result::Completed);
}

void AdCard::Close() {
  // Only an interstitial can be closed; on a rewarded card the call is ignored, so it cannot end
  // the countdown with the wrong result.
  if (_kind != Kind::Interstitial) return;
  Finish(Result::Closed);
}

void AdCard::Skip() {
  if (_kind != Kind::Rewarded) return;
  Finish(Result::Skipped);
}

void AdCard::Restore() {
  // Without a prior Awake nothing was saved, and the defaults must not be written over the
  // engine's values. Clearing the flag also makes a second call harmless.
  if (!_paused) return;
  _paused = false;
  Engine& e = engine();
  e.time().timeScale = _savedTimeScale;
  // Hand the input back only if nothing else took it meanwhile.
  if (e.ui().modalRoot.Get() == gameObject()) e.ui().modalRoot = _savedModal.Get();
}

void AdCard::Finish(Result result) {
  // The flag goes up before Destroy, so the OnDestroy that follows finds it set and does not
  // report Dropped as well.
  if (_done) return;
  _done = true;
  Restore();
  // The countdown (if it is the caller) ends by itself; the destroyed object
  // stops a waiting one.
  engine().Destroy(gameObject());
  // The callback is moved to a local and runs last, once time scale and input are back, so it can
  // open another card that saves the restored values and not this card's pause.
  auto done = std::move(_onDone);
  _onDone = nullptr;
  if (done) done(result);
}

void AdCard::OnDestroy() {
  // Reached with _done still false only when something other than Finish destroyed the card; the
  // owner is then told Dropped, so it is not left waiting for an answer.
  if (_done) return;
  _done = true;
  Restore();
  auto done = std::move(_onDone);
  _onDone = nullptr;
  if (done) done(Result::Dropped);
}

}  // namespace tz

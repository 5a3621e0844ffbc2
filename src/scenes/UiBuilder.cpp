/*
 * Builds UI objects by stacking small steps: a node is created under its parent, then gets its
 * text or image, and panels and buttons are images with more added. Localize works afterwards on a
 * finished label or button, which it searches for the child name MakeButton gave.
 * EnsureLivesManager stands apart and sets up the lives that outlast a scene.
 */
#include "scenes/UiBuilder.h"

#include <algorithm>

#include "platform/framework/LivesManager.h"
#include "platform/services/Localization.h"
#include "platform/services/LocalizedText.h"
#include "platform/engine/VirtualScreen.h"
#include "scenes/RunTuning.h"

namespace tazu {

tz::GameObject* MakeCanvas(tz::Engine& e, const std::string& name, int sortOrder) {
  tz::GameObject* c = e.CreateObject(name);
  c->AddComponent<tz::Canvas>()->sortOrder = sortOrder;
  return c;
}

// The position is relative to the parent, which must not be null since the engine is reached
// through it.
tz::GameObject* MakeNode(tz::GameObject* parent, const std::string& name, float x, float y) {
  tz::GameObject* o = parent->engine().CreateObject(name, parent);
  o->SetLocalPosition({x, y});
  return o;
}

tz::Text* MakeLabel(tz::GameObject* parent, const std::string& name, float x, float y, float w, float h,
                    const std::string& text, int scale, tz::TextAlign align, tz::Tint color) {
  tz::GameObject* o = MakeNode(parent, name, x, y);
  auto* t = o->AddComponent<tz::Text>();
  t->size = {w, h};
  t->text = text;
  t->scale = scale;
  t->align = align;
  t->color = color;
  return t;
}

tz::Image* MakeImage(tz::GameObject* parent, const std::string& name, const std::string& sprite, float x, float y,
                     float w, float h) {
  tz::GameObject* o = MakeNode(parent, name, x, y);
  auto* i = o->AddComponent<tz::Image>();
  i->sprite = sprite;
  i->size = {w, h};
  return i;
}

tz::Image* MakePanel(tz::GameObject* parent, const std::string& name, float x, float y, float w, float h) {
  tz::Image* i = MakeImage(parent, name, "panel", x, y, w, h);
  i->nineSlice = true;
  return i;
}

tz::Button* MakeButton(tz::GameObject* parent, const std::string& name, const std::string& label, float x, float y,
                       float w, float h, std::function<void()> onClick) {
  tz::Image* bg = MakeImage(parent, name, "button", x, y, w, h);
  bg->nineSlice = true;
  auto* b = bg->gameObject()->AddComponent<tz::Button>();
  b->size = {w, h};
  b->pressedSprite = "button.pressed";
  // An empty callback is not registered, because calling an empty std::function throws.
  if (onClick) b->AddListener(std::move(onClick));
  // The label covers the button's whole box, so centring it there centres it on the button. With
  // empty text no "Label" child exists, and Localize then leaves the button unchanged.
  if (!label.empty())
    MakeLabel(bg->gameObject(), "Label", 0, 0, w, h, label, 1, tz::TextAlign::Center, tz::Tint::Rgb(60, 36, 20));
  if (auto* t = bg->gameObject()->FindChild("Label")) t->GetComponent<tz::Text>()->shadow = false;
  return b;
}

tz::Image* MakeFullscreenShade(tz::GameObject* parent, const std::string& name, float alpha) {
  tz::Image* i = MakeImage(parent, name, "", 0, 0, 480, 270);
  i->color = tz::Tint{0, 0, 0, alpha};
  // Across the whole screen, however wide.
  i->gameObject()->AddComponent<tz::UiAnchor>()->edge = tz::UiAnchor::Edge::Stretch;
  return i;
}

// Null passes straight through, so a lookup that found nothing can be handed in directly. When the
// key has no translation, the text set earlier stays as the fallback.
tz::Text* Localize(tz::Text* label, const std::string& key) {
  if (!label) return label;
  label->gameObject()->AddComponent<tz::LocalizedText>()->key = key;
  // Translated at once, so a panel that opens mid-frame never shows its fallback text.
  if (tz::Localization::Has(key)) label->text = tz::Localization::Get(key);
  return label;
}

tz::Button* Localize(tz::Button* button, const std::string& key) {
  if (!button) return button;
  if (tz::GameObject* l = button->gameObject()->FindChild("Label"))
    if (auto* t = l->GetComponent<tz::Text>()) Localize(t, key);
  return button;
}

void EnsureLivesManager(tz::Engine& e) {
  // Returning here keeps the current count: going on would start again with full lives whenever
  // another scene calls this.
  if (tz::LivesManager::Instance) return;
  tz::GameObject* lo = e.CreateObject("LivesManager");
  auto* lm = lo->AddComponent<tz::LivesManager>();
  // Starting lives: run.json's, or the settings file's when it names them.
  lm->MaximumLives = lm->CurrentLives = RunTuning::Game().StartingLives();
  lm->GameOverScene = "GameOver";
}

}  // namespace tazu

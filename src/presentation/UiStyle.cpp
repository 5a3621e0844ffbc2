/*
 * Turns style names into colours, outlines and sprites, and holds two components that act on
 * panels and tabs. The button table is read both ways: SetButtonLook writes a row's sprite and
 * LookOf finds the row again from it, so the look is stored nowhere else.
 */
#include "presentation/UiStyle.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace tazu::ui {

namespace {

struct StyleName {
  std::string_view name;
  TextStyle style;
};
constexpr StyleName kStyles[] = {{"body", TextStyle::Body},   {"title", TextStyle::Title},
                                 {"note", TextStyle::Note},   {"light", TextStyle::Light},
                                 {"heading", TextStyle::Heading}};

struct Look {
  std::string_view name;
  ButtonLook look;
  const char* sprite;
  const char* pressed;
  tz::Tint label;
};
// The normal sprites must differ from row to row, or LookOf would return the first match. The
// first row is also SetButtonLook's fallback.
constexpr Look kLooks[] = {
    {"normal", ButtonLook::Normal, "button", "button.pressed", kInk},
    {"primary", ButtonLook::Primary, "button.primary", "button.primary.pressed", kInk},
    {"danger", ButtonLook::Danger, "button.danger", "button.danger.pressed", kOnDark},
    {"selected", ButtonLook::Selected, "button.selected", "button.selected", kOnDark},
    {"locked", ButtonLook::Locked, "button.locked", "button.locked", kInk},
    {"done", ButtonLook::Done, "button.done", "button.done", kInk},
};

}  // namespace

// The match is exact, case included: "body" is found, "Body" gives nullopt.
std::optional<TextStyle> TextStyleNamed(std::string_view name) {
  for (const StyleName& s : kStyles)
    if (s.name == name) return s.style;
  return std::nullopt;
}

void ApplyStyle(tz::Text& text, TextStyle style) {
  // Cleared first, so text that goes from Heading to Body loses its outline.
  text.shadow = false;
  text.outline = false;
  switch (style) {
    case TextStyle::Body: text.color = kInk; break;
    case TextStyle::Title: text.color = kTitle; break;
    case TextStyle::Note: text.color = kNote; break;
    case TextStyle::Light:
      text.color = kLight;
      text.outline = true;
      break;
    case TextStyle::Heading:
      text.color = kGold;
      text.outline = true;
      break;
  }
}

std::optional<ButtonLook> ButtonLookNamed(std::string_view name) {
  for (const Look& l : kLooks)
    if (l.name == name) return l.look;
  return std::nullopt;
}

void SetButtonLook(tz::Button& button, ButtonLook look) {
  const Look* found = &kLooks[0];
  for (const Look& l : kLooks)
    if (l.look == look) found = &l;
  button.pressedSprite = found->pressed;
  tz::GameObject* o = button.gameObject();
  if (auto* img = o->GetComponent<tz::Image>()) img->sprite = found->sprite;
  if (tz::GameObject* l = o->FindChild("Label"))
    if (auto* t = l->GetComponent<tz::Text>()) {
      t->color = found->label;
      t->shadow = false;
      t->outline = false;
    }
}

// A button without an image, or with a sprite outside the table, reads as Normal.
ButtonLook LookOf(const tz::Button& button) {
  if (auto* img = button.gameObject()->GetComponent<tz::Image>())
    for (const Look& l : kLooks)
      if (img->sprite == l.sprite) return l.look;
  return ButtonLook::Normal;
}

void ModalPanel::Start() {
  tz::Ui& ui = engine().ui();
  // The old root must be kept before it is replaced, since OnDestroy puts it back.
  _before = ui.modalRoot;
  ui.modalRoot = gameObject();
}

// Restores only while the root is this panel or already gone. If another panel has taken the root
// since, that one keeps it.
void ModalPanel::OnDestroy() {
  tz::Ui& ui = engine().ui();
  // (Our own reference may already read as gone while we are destroyed.)
  if (!ui.modalRoot.Get() || ui.modalRoot.Get() == gameObject()) ui.modalRoot = _before;
}

void TabLook::Update() {
  tz::GameObject* p = page.Get();
  auto* b = gameObject()->GetComponent<tz::Button>();
  if (!p || !b) return;
  const ButtonLook want = p->activeSelf() ? ButtonLook::Selected : ButtonLook::Normal;
  // Comparing first avoids rewriting the sprites and label every frame.
  if (LookOf(*b) != want) SetButtonLook(*b, want);
}

}  // namespace tazu::ui

#pragma once
// The game's one look for text and buttons. On the tan panels and on the
// yellow buttons text is dark ink (no shadow, which blurs dark letters);
// titles take a dark red-brown; over dark shades, the sky and the level, text
// is light with a dark outline, so it reads on any backdrop. Buttons come in
// a few kinds: the screen's one primary action, the ordinary ones, the ones
// that destroy something, and tabs that show which one is selected.
//
// Layout files name these by word ("style": "body", "kind": "primary");
// components that change a button's state at run time (a tab selected, a row
// locked or claimed) call SetButtonLook.
#include <optional>
#include <string_view>

#include "platform/engine/GameObject.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Ui.h"

namespace tazu::ui {

inline constexpr tz::Tint kInk = tz::Tint::Rgb(60, 36, 20);        // body text and numbers on panels and buttons
inline constexpr tz::Tint kTitle = tz::Tint::Rgb(110, 30, 16);     // panel titles
inline constexpr tz::Tint kNote = tz::Tint::Rgb(150, 28, 50);      // states and warnings on panels
inline constexpr tz::Tint kLight = tz::Tint::Rgb(255, 244, 232);   // text over dark shades and backdrops
inline constexpr tz::Tint kGold = tz::Tint::Rgb(255, 226, 120);    // big titles over dark backdrops
inline constexpr tz::Tint kOnDark = tz::Tint::Rgb(255, 244, 224);  // labels of dark buttons (danger, selected)

enum class TextStyle {
  Body,     // dark ink on a panel
  Title,    // a panel's title
  Note,     // a state or a warning on a panel
  Light,    // light, outlined: over shades, backdrops and the level
  Heading,  // gold, outlined: a screen's big title over a dark backdrop
};
std::optional<TextStyle> TextStyleNamed(std::string_view name);
void ApplyStyle(tz::Text& text, TextStyle style);

enum class ButtonLook {
  Normal,    // yellow
  Primary,   // green: the screen's main way on (Play, Next)
  Danger,    // dark red: it destroys or leaves (reset, quit)
  Selected,  // dark: the tab or item that is chosen now
  Locked,    // grey: not available yet (a locked level, a mission not yet met)
  Done,      // pale: already taken (a claimed reward)
};
std::optional<ButtonLook> ButtonLookNamed(std::string_view name);
// The button's sprites and its label's colour for the look.
void SetButtonLook(tz::Button& button, ButtonLook look);
ButtonLook LookOf(const tz::Button& button);

// A panel spawned over another (the offer over a shop): while it is up only
// its own buttons take taps and the focus; when it goes, whatever was modal
// before is again.
class ModalPanel : public tz::Component {
 public:
  void Start() override;
  void OnDestroy() override;

 private:
  tz::Ref<tz::GameObject> _before;
};

// A tab that shows it is the chosen one: its button looks Selected while the
// page it opens (`page`) is active, Normal otherwise, whoever switches pages.
class TabLook : public tz::Component {
 public:
  tz::Ref<tz::GameObject> page;
  void Update() override;
};

}  // namespace tazu::ui

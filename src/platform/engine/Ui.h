#pragma once
// Presentation primitives the renderer draws, as plain data on components:
// UI labels, images, buttons (screen space, virtual pixels, y down) and the
// world-space sprite renderer, sprite library and slots, animator flags,
// materials, mesh renderers, audio sources and the pixel-perfect camera.
#include <functional>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Signal.h"

namespace tz {

class Engine;

// Colour multiplier, 0..1 per channel.
struct Tint {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Tint&) const = default;
  static constexpr Tint White() { return {1, 1, 1, 1}; }
  static constexpr Tint Rgb(int r, int g, int b, int a = 255) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }
};

// Marks the root of a screen-space UI tree. Higher sortOrder draws on top.
class Canvas : public Component {
 public:
  int sortOrder = 0;
  // False keeps the keyboard and gamepad focus off this canvas (the in-level
  // HUD and touch controls, where the arrows steer the character).
  bool navigable = true;
  void OnEnable() override;  // joins / leaves the engine's RenderList
  void OnDisable() override;
};

// How big the virtual screen is in the hand: virtual pixels per dp (1/160
// inch). The default is a 6-inch 16:9 phone in landscape (270 px over 2.94 in);
// a phone backend sets it from the display (one per process, like the display).
struct ScreenMetrics {
  static float pixelsPerDp;
  static constexpr float kMinTouchDp = 48;  // smallest finger target
  static float MinTouch() { return kMinTouchDp * pixelsPerDp; }
};

// Common rectangle of UI elements: the object's position (relative to its
// parents, in virtual pixels) is where `pivot` of the size box sits.
class UiElement : public Component {
 public:
  Vec2 size{0, 0};
  Vec2 pivot{0, 0};  // 0,0 top-left; 0.5,0.5 centre
  Rect ScreenRect() const;
  // Where a finger hits it: ScreenRect grown about its centre to at least
  // ScreenMetrics::MinTouch() each way.
  Rect HitRect() const;
};

enum class TextAlign : unsigned char { Left, Center, Right };

class Text : public UiElement {
 public:
  std::string text;
  Tint color = Tint::White();
  int scale = 1;
  TextAlign align = TextAlign::Left;
  bool shadow = true;  // 1 px dark drop shadow for readability
};

enum class FillMethod : unsigned char { None, Horizontal, Vertical, Radial360 };

// An image material the renderer knows: rainbow bands sliding across the sprite.
inline constexpr const char* kRainbowMaterial = "rainbow";

class Image : public UiElement {
 public:
  std::string sprite;          // sprite name; empty draws a filled rectangle
  Tint color = Tint::White();
  FillMethod fillMode = FillMethod::None;
  bool nineSlice = false;      // stretch a bordered panel sprite to the size
  std::string material;        // material name: kRainbowMaterial shimmers through the colours
  int pixelScale = 1;          // whole screen pixels per sprite pixel (1..8), for close-up previews
  // Fill amount 0..1 (kept within the range).
  float fillAmount() const { return _fill; }
  void SetFillAmount(float f) { _fill = Clamp01(f); }

 private:
  float _fill = 1;
};

class Button : public UiElement {
 public:
  bool interactable = true;
  std::string pressedSprite;  // shown on the sibling Image while pressed
  bool cancel = false;        // Escape / gamepad B presses it (the screen's back or close)
  bool firstFocus = false;    // takes the keyboard focus first when its screen shows
  // Registers a click handler.
  void AddListener(std::function<void()> fn) { _onClick.push_back(std::move(fn)); }
  void RemoveAllListeners() { _onClick.clear(); }
  // Runs the handlers as a click would; false when not clickable now.
  bool Click();
  bool pressed() const { return _pressed > 0; }

 private:
  friend class Ui;
  std::vector<std::function<void()>> _onClick;
  int _pressed = 0;
};

// Runs pointer input against buttons: a press and release over the same
// interactable button clicks it. Several pointers may act at once.
//
// Keyboard and gamepad drive the same buttons through a focus: the buttons
// "Left", "Right", "Up", "Down" (arrows, D-pad) show the focus and move it to
// the nearest button that way, "Submit" (Return, C, pad A) clicks the focused
// button and "Cancel" (Escape, pad B) clicks the screen's cancel button (one
// marked `cancel`, else one named "Close", "Back" or "Cancel"). The focus
// walks the modal root when one is set, else the topmost navigable canvas
// with a button to press; a screen that opens over it takes the focus, and a
// pointer press hides it. In a level Escape also raises "Pause", which
// closes the pause screen by itself: pause screens need no cancel button.
class Ui {
 public:
  explicit Ui(Engine& engine) : _engine(engine) {}
  // Called by the engine after input is latched.
  void ProcessInput();
  // Pointers currently held down, in virtual pixels (for touch controls).
  struct HeldPointer {
    int id;
    Vec2 pos;
  };
  const std::vector<HeldPointer>& HeldPointers() const { return _held; }
  // Topmost active, interactable button under a point.
  Button* HitTest(Vec2 p) const;
  // When set, only objects under this root receive clicks (modal cards).
  Ref<class GameObject> modalRoot;
  // The button with the keyboard / gamepad focus while the focus shows, else null.
  Button* Focused() const;
  // Puts the focus on `b` and shows it at once, without waiting for a first
  // arrow press (a panel that asks a question and waits for the answer).
  void ShowFocus(Button* b);
  // Whether the focus shows; HideFocus hides it until the next key press (a
  // question that showed it gives the screen back as it found it).
  bool FocusShown() const { return _focusShown; }
  void HideFocus() { _focusShown = false; }

 private:
  // Focus moves, presses and cancels of this tick (UiFocus.cpp).
  void ProcessNavigation();
  // Buttons the focus can reach now, in draw order.
  void FocusCandidates(std::vector<Button*>& out) const;
  Engine& _engine;
  Ref<Button> _focus;
  bool _focusShown = false;
  std::vector<Ref<Button>> _lastCandidates;  // to see a screen open over the focus
  struct Press {
    int id;
    Ref<Button> button;
  };
  std::vector<Press> _presses;
  std::vector<HeldPointer> _held;
};

// World-space sprite.
class SpriteRenderer : public Component {
 public:
  std::string sprite;
  bool flipX = false;
  Tint color = Tint::White();
  int sortingOrder = 0;
  Vec2 offset{0, 0};  // world units added to the object's position
  float parallax = 1;  // 1 moves with the world; 0.3 a distant backdrop
  bool tileX = false;  // repeat horizontally across the view (backdrops)
  bool flashWhite = false;  // drawn as a white silhouette this frame (hit flash)
  void OnEnable() override;  // joins / leaves the engine's RenderList
  void OnDisable() override;
};

// Draws this object's sprite at a named point of the nearest ancestor's sprite
// (paper-doll equipment on animated body frames), mirrored with it.
// On a UI image it places the image's sprite pivot on the point of the nearest
// ancestor image's sprite, at that image's pixel scale (an unknown point is the
// ancestor's pivot), so a figure of layered parts can be built in a layout.
class SpriteAttach : public Component {
 public:
  std::string point;  // e.g. "head", "chest", "hand"
};

// A grid of tile sprites (one map layer). Cell (cx, cy) covers
// [origin.x + cx, +1) x [origin.y + cy, +1) in world units, y up.
class TileMapRenderer : public Component {
 public:
  int width = 0, height = 0;
  Vec2 origin{0, 0};
  std::vector<uint16_t> cells;       // 0 = empty, else index + 1 into sprites
  std::vector<std::string> sprites;  // tile sprite names
  int sortingOrder = -10;
  void OnEnable() override;  // joins / leaves the engine's RenderList
  void OnDisable() override;
  uint16_t At(int cx, int cy) const {
    if (cx < 0 || cy < 0 || cx >= width || cy >= height) return 0;
    return cells[static_cast<size_t>(cy) * width + cx];
  }
};

// Sprite library: category -> label -> sprite name. A pair with no entry
// resolves to "<category>.<label>".
class SpriteLibrary : public Component {
 public:
  std::map<std::string, std::map<std::string, std::string>> entries;
  std::string Resolve(const std::string& category, const std::string& label) const;
};

// Sprite slot: picks its object's SpriteRenderer sprite from the nearest
// library up the hierarchy by category and label.
class SpriteResolver : public Component {
 public:
  void SetCategoryAndLabel(const std::string& category, const std::string& label);
  const std::string& category() const { return _category; }
  const std::string& label() const { return _label; }

 private:
  std::string _category, _label;
};

// Named boolean (and float) parameters that drive animation.
class Animator : public Component {
 public:
  // Adds (or finds) a parameter; returns its id.
  int AddParameter(const std::string& name);
  int ParameterId(const std::string& name) const;
  void SetBool(const std::string& name, bool v);
  void SetBool(int id, bool v);
  bool GetBool(const std::string& name) const;
  bool GetBool(int id) const;
  const std::vector<std::pair<std::string, bool>>& parameters() const { return _params; }

 private:
  std::vector<std::pair<std::string, bool>> _params;
};

struct Material {
  std::string name;
  Tint color = Tint::White();
#ifdef __EMSCRIPTEN__
  // That toolchain's std::string has no constexpr comparison.
  bool operator==(const Material&) const = default;
#else
  constexpr bool operator==(const Material&) const = default;
#endif
};

// 3D mesh renderer kept as data (material slots); the 2D renderer draws the
// preview characters from these colours.
class MeshRenderer : public Component {
 public:
  std::vector<Material> materials{Material{}};
  const Material& material() const { return materials.front(); }
  void SetMaterial(const Material& m) { materials.front() = m; }
};

// Plays a named clip through the engine's audio device.
class AudioSource : public Component {
 public:
  std::string clip;
  bool loop = false;
  float volume = 1;
  void Play();
  void Stop();
  bool isPlaying() const;
  void OnDisable() override { Stop(); }

 private:
  int _voice = 0;
};

// The world camera: its object's position is the centre of the view.
class Camera2D : public Component {
 public:
  Tint background = Tint::Rgb(110, 180, 230);
  Tint backgroundBottom = Tint::Rgb(190, 225, 240);  // vertical sky gradient
  int pixelZoom = 1;     // integer screen pixels per art pixel
  Vec2 shake{0, 0};      // world-unit offset added this frame
  void OnEnable() override;  // joins / leaves the engine's RenderList
  void OnDisable() override;
};

// Pixel-perfect zoom. assetsPPU asks how close the view is, in pixels per
// world unit: kWidePPU is the wide view (the one the player's view setting
// frames) and a higher value comes closer by assetsPPU / kWidePPU (44: about
// 1.6 times). A camera controller on the same object turns that into the
// integer render scale it writes to renderZoom; the renderer draws at Zoom().
class PixelPerfectCamera : public Component {
 public:
  static constexpr int kWidePPU = 27;
  int assetsPPU = kWidePPU;
  int renderZoom = 1;  // screen pixels per art pixel
  // How much closer than the wide view assetsPPU asks for (1 when unset).
  float Closeness() const;
  int Zoom() const;
};

// Opens a link in the desktop's browser without a shell. An engine service:
// when the current engine's `opener` has a listener (tests, headless runs, the
// browser build), the listener opens the link instead.
struct ExternalLink {
  Signal<const std::string&> opener;
  static void Open(const std::string& url);
};

}  // namespace tz

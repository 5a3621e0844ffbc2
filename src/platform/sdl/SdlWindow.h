#pragma once
// Desktop window: shows the game's software-rendered RGBA frame, scaled by the
// largest whole factor that fits and centred between black bars, and turns
// keyboard, gamepad, mouse and touch events into Input feeds.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sdl/KeyMap.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct _SDL_GameController;
struct _SDL_Haptic;
union SDL_Event;

namespace tz {

class Input;

// Where the virtual screen lands in the window, in window pixels. x and y are
// negative when the window is smaller than the virtual screen (it is then
// shown at scale 1, centred and clipped).
struct Viewport {
  int x = 0, y = 0, w = 0, h = 0;
  int scale = 1;
};

// Largest whole scale of virtualW x virtualH that fits windowW x windowH
// (at least 1), centred.
Viewport ComputeViewport(int windowW, int windowH, int virtualW, int virtualH);

// Where a 32-bit output pixel keeps red, green and blue (bit shifts).
struct PixelLayout {
  int rShift = 16, gShift = 8, bShift = 0;
  uint32_t opaque = 0xff000000u;  // alpha bits set, if the format has them
};

// Draws a w x h RGBA frame into a 32-bit destination of dstW x dstH pixels
// (pitch in bytes) through a viewport: each frame pixel becomes a
// scale x scale block, the bars around it are black, and whatever falls
// outside the destination is clipped.
void UpscaleInto(const uint32_t* rgba, int w, int h, const Viewport& vp, const PixelLayout& layout,
                 uint8_t* dst, int dstW, int dstH, int pitch);

// True for an OpenGL renderer string that names a software rasterizer
// (llvmpipe, softpipe, swrast and the like).
bool IsSoftwareGl(std::string_view glRenderer);

struct VirtualPoint {
  float x = 0, y = 0;
  bool inside = false;  // within the virtual screen, not on a bar
};

// Window pixels to virtual-screen pixels through a viewport. The result is
// clamped to the virtual screen; `inside` tells whether it needed no clamping.
VirtualPoint WindowToVirtual(const Viewport& vp, float windowX, float windowY);

class SdlWindow {
 public:
  SdlWindow() = default;
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Opens a resizable window of virtualW*scale x virtualH*scale (smaller when
  // the display is), a vsynced renderer and the frame texture. Returns false
  // with a log line when there is no video device.
  bool Open(const std::string& title, int virtualW, int virtualH, int scale);
  // The game's key and gamepad tables (unbound until set: nothing feeds a button).
  void SetBindings(const InputBindings& b) { _bindings = b; }
  void Close();
  bool IsOpen() const { return _window != nullptr; }

  // Shows one w x h frame (R,G,B,A bytes per pixel). A frame equal to the
  // last one shown is not presented again unless the window needs redrawing.
  // Returns true when it was presented.
  bool Present(const uint32_t* rgba, int w, int h);
  // True when frames go through the window surface with our own upscale
  // (no GPU, or a software GL renderer), false through an SDL renderer.
  bool SoftwarePresenting() const { return _useSurface; }

  // Handles every pending event; returns false when the window was closed.
  // While minimized or hidden it first waits up to 100 ms for an event.
  bool PumpEvents(Input& input);

  // Called when the app loses focus, is minimised or goes to the background
  // (false), and when it comes back (true); once per change.
  std::function<void(bool active)> onActiveChanged;

  // Rumbles every connected gamepad (and a phone's vibrator), strength 0..1.
  void Rumble(float strength, int milliseconds);

  void SetTitle(const std::string& title);
  void ToggleFullscreen();
  bool Fullscreen() const;
  bool Minimized() const;

  // Current placement of the virtual screen, in renderer output pixels.
  Viewport CurrentViewport() const;
  // Size of what the window shows, in output pixels (0 x 0 before Open).
  void OutputSize(int& w, int& h) const;

 private:
  void HandleEvent(const SDL_Event& e, Input& input, bool& running);
  void SetActive(bool active);
  void SetSource(Input& input, std::string_view button, uint64_t source, bool held);
  void AddController(int deviceIndex);
  void RemoveController(int32_t instanceId, Input& input);
  void ReleaseEverything(Input& input);
  // Window coordinates (points) to output pixels.
  void ToOutput(float& x, float& y) const;
  enum class PresentChoice { Auto, Surface, Renderer };
  static PresentChoice ForcedPresent();
  static bool HasGpuDevice();
  // With a renderer made: true when it is software (or software GL).
  bool ChooseSurface();
  bool PresentSurface(const uint32_t* rgba, int w, int h);
  bool PresentRenderer(const uint32_t* rgba, int w, int h);
  int FingerSlot(int64_t fingerId, bool create);

  SDL_Window* _window = nullptr;
  SDL_Renderer* _renderer = nullptr;
  SDL_Texture* _texture = nullptr;
  uint32_t _initedSystems = 0;
  int _virtualW = 0, _virtualH = 0;
  int _textureW = 0, _textureH = 0;
  bool _useSurface = false;
  bool _needsRedraw = true;        // window shown, resized, exposed or reset
  std::vector<uint32_t> _shown;    // the last frame presented
  int _shownW = 0, _shownH = 0;

  struct Pad {
    int32_t instanceId;
    _SDL_GameController* controller;
  };
  std::vector<Pad> _pads;
  ButtonSources _sources;

  // Raw key names ("Return" comes from two keys), fed through Input::SetKey.
  ButtonSources _keySources;
  InputBindings _bindings;

  bool _active = true;
  _SDL_Haptic* _haptic = nullptr;  // a phone's vibrator, opened on first use
  bool _mouseDown = false;
  float _mouseX = 0, _mouseY = 0;  // last virtual position while held
  struct Finger {
    int64_t id = 0;  // SDL finger id
    bool used = false;
    float x = 0, y = 0;  // last virtual position
  };
  std::vector<Finger> _fingers;  // slot i is pointer id 1 + i
};

}  // namespace tz

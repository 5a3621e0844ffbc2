#pragma once
// Desktop window: shows the game's software-rendered RGBA frame, scaled by the
// largest whole factor that fits and centred between black bars, and turns
// keyboard, gamepad, mouse and touch events into Input feeds.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/sdl/KeyMap.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct _SDL_GameController;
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
  void Close();
  bool IsOpen() const { return _window != nullptr; }

  // Uploads one w x h frame (R,G,B,A bytes per pixel) and shows it.
  void Present(const uint32_t* rgba, int w, int h);

  // Handles every pending event; returns false when the window was closed.
  // While minimized or hidden it first waits up to 100 ms for an event.
  bool PumpEvents(Input& input);

  void SetTitle(const std::string& title);
  void ToggleFullscreen();
  bool Fullscreen() const;
  bool Minimized() const;

  // Current placement of the virtual screen, in renderer output pixels.
  Viewport CurrentViewport() const;

 private:
  void HandleEvent(const SDL_Event& e, Input& input, bool& running);
  void SetSource(Input& input, std::string_view button, uint64_t source, bool held);
  void AddController(int deviceIndex);
  void RemoveController(int32_t instanceId, Input& input);
  void ReleaseEverything(Input& input);
  // Window coordinates (points) to renderer output pixels.
  void ToOutput(float& x, float& y) const;
  int FingerSlot(int64_t fingerId, bool create);

  SDL_Window* _window = nullptr;
  SDL_Renderer* _renderer = nullptr;
  SDL_Texture* _texture = nullptr;
  uint32_t _initedSystems = 0;
  int _virtualW = 0, _virtualH = 0;
  int _textureW = 0, _textureH = 0;

  struct Pad {
    int32_t instanceId;
    _SDL_GameController* controller;
  };
  std::vector<Pad> _pads;
  ButtonSources _sources;

  // Raw key names ("Return" comes from two keys), fed through Input::SetKey.
  ButtonSources _keySources;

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

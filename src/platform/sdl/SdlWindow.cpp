/*
 * Runs the game's window on SDL: it shows frames of a small virtual screen at a whole-number scale
 * and turns SDL events into button, key and pointer input. Open settles on one of two ways to
 * present, a renderer with a streaming texture or the window surface filled by UpscaleInto, and
 * Present sends frames that way. Drawing and pointer code both take their geometry from
 * ComputeViewport, so a click maps to the pixel drawn there. PumpEvents feeds HandleEvent, which
 * tracks held sources, mouse and fingers until ReleaseEverything ends them.
 */
#include "platform/sdl/SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/engine/Input.h"
#include "platform/engine/Log.h"

namespace tz {

Viewport ComputeViewport(int windowW, int windowH, int virtualW, int virtualH) {
  Viewport vp;
  if (virtualW <= 0 || virtualH <= 0) return vp;
  windowW = std::max(windowW, 0);
  windowH = std::max(windowH, 0);
  // The largest whole factor that fits both ways, but at least 1. A 320x180 screen in a 1000x700
  // window gets min(3, 3) = 3, a 960x540 block at (20, 80). In a window smaller than the virtual
  // screen the scale stays 1 and x or y goes negative, which crops the frame on both sides.
  vp.scale = std::max(1, std::min(windowW / virtualW, windowH / virtualH));
  vp.w = virtualW * vp.scale;
  vp.h = virtualH * vp.scale;
  // Floor division keeps the odd pixel on the right/bottom, also when negative.
  auto half = [](int d) { return d >= 0 ? d / 2 : -((-d + 1) / 2); };
  // half(5) is 2 and half(-5) is -3, where plain integer division would give -2.
  vp.x = half(windowW - vp.w);
  vp.y = half(windowH - vp.h);
  return vp;
}

VirtualPoint WindowToVirtual(const Viewport& vp, float windowX, float windowY) {
  VirtualPoint p;
  if (vp.scale <= 0 || vp.w <= 0 || vp.h <= 0) return p;
  const float vw = float(vp.w / vp.scale);
  const float vh = float(vp.h / vp.scale);
  float x = (windowX - float(vp.x)) / float(vp.scale);
  float y = (windowY - float(vp.y)) / float(vp.scale);
  // Decided before the clamp, so callers can tell a press on the black bars from one at the
  // frame's edge, while a drag that leaves the frame still gets a usable position.
  p.inside = x >= 0 && y >= 0 && x < vw && y < vh;
  // The upper limit is the largest float below the width, so on a 320 wide screen truncating x
  // gives at most column 319.
  p.x = std::clamp(x, 0.0f, std::nextafter(vw, 0.0f));
  p.y = std::clamp(y, 0.0f, std::nextafter(vh, 0.0f));
  return p;
}

// Fills the whole destination, bars included, so nothing from an earlier frame remains. The pitch
// is in bytes and may exceed dstW * 4, which is why rows are reached by byte offset. The frame's
// alpha is not read; layout.opaque is set in each pixel instead.
void UpscaleInto(const uint32_t* rgba, int w, int h, const Viewport& vp, const PixelLayout& layout,
                 uint8_t* dst, int dstW, int dstH, int pitch) {
  if (!dst || dstW <= 0 || dstH <= 0) return;
  const int scale = std::max(vp.scale, 1);
  // Visible columns of the frame's block, in destination pixels.
  const int x0 = std::clamp(vp.x, 0, dstW), x1 = std::clamp(vp.x + w * scale, 0, dstW);
  // Clamping both ends to the destination crops a block that is larger than the window, and keeps
  // the fills below within the row.
  const int y0 = std::clamp(vp.y, 0, dstH), y1 = std::clamp(vp.y + h * scale, 0, dstH);
  const uint32_t black = layout.opaque;
  auto rowPtr = [&](int y) { return reinterpret_cast<uint32_t*>(dst + static_cast<size_t>(y) * pitch); };
  for (int y = 0; y < dstH; ++y) {
    uint32_t* out = rowPtr(y);
    // No frame, a row above or below the block, or a block with no visible column: the row is
    // plain black.
    if (!rgba || y < y0 || y >= y1 || x0 >= x1) {
      std::fill(out, out + dstW, black);
      continue;
    }
    const int sy = (y - vp.y) / scale;
    // A row that shows the same frame row as the one above is a copy of it.
    if (y > y0 && (y - 1 - vp.y) / scale == sy) {
      // The row above is already complete with its side bars, so at scale 4 only one row in four
      // is expanded pixel by pixel. The y > y0 test keeps the first visible row from copying a
      // bar.
      std::memcpy(out, rowPtr(y - 1), sizeof(uint32_t) * static_cast<size_t>(dstW));
      continue;
    }
    std::fill(out, out + x0, black);
    std::fill(out + x1, out + dstW, black);
    const uint8_t* src = reinterpret_cast<const uint8_t*>(rgba + static_cast<size_t>(sy) * w);
    int x = x0;
    // The first visible column can fall inside a scaled pixel. With vp.x = -5 and scale 3, x0 is
    // 0, sx is 5 / 3 = 1 and left is 3 - 5 % 3 = 1, so one destination pixel of frame column 1 is
    // drawn before full blocks of 3 follow.
    int sx = (x0 - vp.x) / scale;
    int left = scale - (x0 - vp.x) % scale;  // pixels left in this block
    while (x < x1) {
      const uint8_t* p = src + static_cast<size_t>(sx) * 4;
      // Colours are picked byte by byte in R, G, B order, so the result does not depend on the
      // machine's byte order.
      const uint32_t v = (uint32_t(p[0]) << layout.rShift) | (uint32_t(p[1]) << layout.gShift) |
                         (uint32_t(p[2]) << layout.bShift) | layout.opaque;
      // The last block is cut short where the visible area ends.
      const int n = std::min(left, x1 - x);
      std::fill(out + x, out + x + n, v);
      x += n;
      ++sx;
      left = scale;
    }
  }
}

// Searches for a substring, since a GL renderer name usually carries further details such as a
// version. An empty name matches nothing and so counts as hardware.
bool IsSoftwareGl(std::string_view glRenderer) {
  std::string lower(glRenderer);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const char* name : {"llvmpipe", "softpipe", "swrast", "software", "swiftshader", "lavapipe"})
    if (lower.find(name) != std::string::npos) return true;
  return false;
}

namespace {

// The kinds dropped when a gamepad goes away. Keys are recorded under device 0, which can also be
// a gamepad's instance id, so without this list unplugging that pad would release keys as well.
constexpr ButtonSources::Kind kPadKinds[] = {ButtonSources::Kind::PadButton,
                                             ButtonSources::Kind::PadAxis};

std::string SdlError() {
  const char* e = SDL_GetError();
  return (e && *e) ? std::string(e) : std::string("unknown error");
}

}  // namespace

SdlWindow::~SdlWindow() { Close(); }

bool SdlWindow::Open(const std::string& title, int virtualW, int virtualH, int scale) {
  // Opening again starts from a closed state; with nothing open this has no effect.
  Close();
  if (virtualW <= 0 || virtualH <= 0) {
    Debug::LogError("sdl: bad virtual screen size " + std::to_string(virtualW) + "x" +
                    std::to_string(virtualH));
    return false;
  }
  scale = std::max(scale, 1);

  // A touch must not also arrive as a mouse click, nor a click as a touch;
  // synthesized events are filtered below as well.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Debug::LogError("sdl: no video device: " + SdlError());
    return false;
  }
  // Recorded as soon as it succeeds, because Close quits exactly the subsystems noted here when a
  // later step fails. Gamepad support is optional and is added only if it starts.
  _initedSystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
    _initedSystems |= SDL_INIT_GAMECONTROLLER;
  } else {
    Debug::LogWarning("sdl: no gamepad support: " + SdlError());
  }

  SDL_Rect usable;
  // Shrinks the window until it fits the usable desktop: 320x180 at scale 6 needs 1920x1080, so
  // with 1920x1040 usable it opens at 5. At scale 1 it opens even if it does not fit, and if the
  // query fails the requested scale stands.
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
    while (scale > 1 && (virtualW * scale > usable.w || virtualH * scale > usable.h)) --scale;
  }

  _window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             virtualW * scale, virtualH * scale,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!_window) {
    Debug::LogError("sdl: cannot create window: " + SdlError());
    Close();
    return false;
  }

  // Set before the first present, which passes no frame and takes its viewport from this size.
  _virtualW = virtualW;
  _virtualH = virtualH;
  _needsRedraw = true;
  // Without a GPU no renderer is made at all: a GL one would be software GL,
  // costly to start, to keep in memory and to present through.
  const PresentChoice forced = ForcedPresent();
  _useSurface = forced == PresentChoice::Surface || (forced == PresentChoice::Auto && !HasGpuDevice());
  if (_useSurface && forced == PresentChoice::Auto) Debug::Log("sdl: no GPU, presenting through the window surface");

  if (!_useSurface) {
    // SDL applies this hint when a texture is created, so it has to come before SDL_CreateTexture.
    // "0" is nearest neighbour, which keeps pixels sharp.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!_renderer) {
      Debug::LogWarning("sdl: no accelerated renderer (" + SdlError() + "), presenting through the window surface");
      // Failing to get a renderer is not fatal, even when one was asked for: the surface path
      // takes over.
      _useSurface = true;
    }
  }
  if (!_useSurface) {
    // RGBA32 means the bytes R, G, B, A in memory order on every platform, the same order
    // UpscaleInto reads.
    _texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, virtualW, virtualH);
    if (!_texture) {
      Debug::LogError("sdl: cannot create frame texture: " + SdlError());
      Close();
      return false;
    }
    _textureW = virtualW;
    _textureH = virtualH;
    // ChooseSurface questions a live renderer, so it can run only after one exists. A forced
    // renderer is kept without asking.
    if (forced == PresentChoice::Auto && ChooseSurface()) {
      // The window surface replaces the renderer: SDL keeps only one of them.
      SDL_DestroyTexture(_texture);
      // The texture goes first, because destroying a renderer also frees its textures and would
      // leave _texture dangling.
      SDL_DestroyRenderer(_renderer);
      _texture = nullptr;
      _renderer = nullptr;
      _textureW = _textureH = 0;
      _useSurface = true;
    }
  }
  if (_useSurface) {
    // Our pixels go to the window as they are, not through a GL texture.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Without a frame this paints the window black, and it also proves that the surface can be
    // obtained and shown, so a failure is reported by Open and not by the first frame.
    if (!PresentSurface(nullptr, 0, 0)) {
      Close();
      return false;
    }
    return true;
  }
  SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
  SDL_RenderClear(_renderer);
  SDL_RenderPresent(_renderer);
  return true;
}

SdlWindow::PresentChoice SdlWindow::ForcedPresent() {
  // TAZU_PRESENT=surface or =renderer overrides the choice (measuring, odd drivers).
  if (const char* force = std::getenv("TAZU_PRESENT")) {
    if (std::strcmp(force, "surface") == 0) return PresentChoice::Surface;
    if (std::strcmp(force, "renderer") == 0) return PresentChoice::Renderer;
  }
  // An unset variable or an unrecognised value leaves the choice to the checks in Open.
  return PresentChoice::Auto;
}

bool SdlWindow::HasGpuDevice() {
#if defined(__linux__) && !defined(__ANDROID__)
  // Desktop Linux lists its GPUs (render nodes, cards) in /dev/dri.
  std::error_code ec;
  // The overloads taking ec report errors without throwing. A directory that exists but cannot be
  // listed makes is_empty return false, so it counts as having a GPU and the renderer is tried.
  return std::filesystem::exists("/dev/dri", ec) && !std::filesystem::is_empty("/dev/dri", ec);
#else
  return true;  // elsewhere the renderer is asked
#endif
}

bool SdlWindow::ChooseSurface() {
  SDL_RendererInfo info{};
  // A renderer that cannot describe itself is given up for the surface.
  if (SDL_GetRendererInfo(_renderer, &info) != 0 || !info.name) return true;
  std::string name = info.name;
  // Stays empty while the renderer is acceptable; text in it is both the verdict and the reason
  // logged.
  std::string why;
  if (name == "software" || (info.flags & SDL_RENDERER_SOFTWARE)) {
    why = "no accelerated renderer";
  } else if (name.rfind("opengl", 0) == 0) {
    // The GL renderer made its context current: ask it who draws.
    using GetString = const unsigned char* (*)(unsigned int);
    // Looked up through SDL, so the program need not link to GL. If the function or its answer is
    // missing, glName is empty and the renderer is kept.
    auto glGetString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* gl = glGetString ? glGetString(0x1F01 /* GL_RENDERER */) : nullptr;
    std::string glName = gl ? reinterpret_cast<const char*>(gl) : "";
    if (IsSoftwareGl(glName)) why = "software GL (" + glName + ")";
  }
  if (why.empty()) {
    Debug::Log("sdl: presenting through the " + name + " renderer");
    return false;
  }
  Debug::Log("sdl: " + why + ", presenting through the window surface");
  return true;
}

bool SdlWindow::PresentSurface(const uint32_t* rgba, int w, int h) {
  // Asked for on each call, since SDL invalidates the window surface when the window is resized.
  SDL_Surface* surface = SDL_GetWindowSurface(_window);
  if (!surface) {
    Debug::LogError("sdl: no window surface: " + SdlError());
    return false;
  }
  // Without a frame the virtual size stands in, because ComputeViewport needs positive sizes.
  const Viewport vp = ComputeViewport(surface->w, surface->h, w > 0 ? w : _virtualW, h > 0 ? h : _virtualH);
  const SDL_PixelFormat* f = surface->format;
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
  if (f->BytesPerPixel == 4) {
    // The shifts come from the surface, so one loop serves any channel order of 32-bit pixels.
    // Amask is 0 for a format without alpha, and black is then simply 0.
    PixelLayout layout{f->Rshift, f->Gshift, f->Bshift, f->Amask};
    UpscaleInto(rgba, w, h, vp, layout, static_cast<uint8_t*>(surface->pixels), surface->w, surface->h,
                surface->pitch);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  } else {
    // Uncommon formats: let SDL convert and scale (nearest neighbour).
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    SDL_FillRect(surface, nullptr, SDL_MapRGB(f, 0, 0, 0));
    if (rgba && w > 0 && h > 0) {
      // Wraps the caller's pixels without copying them. They are only read, which makes the
      // const_cast harmless, and SDL_FreeSurface below does not free them.
      SDL_Surface* src = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(rgba), w, h, 32, w * 4,
                                                            SDL_PIXELFORMAT_RGBA32);
      if (src) {
        SDL_Rect dst{vp.x, vp.y, vp.w, vp.h};
        SDL_BlitScaled(src, nullptr, surface, &dst);
        SDL_FreeSurface(src);
      }
    }
  }
  if (SDL_UpdateWindowSurface(_window) != 0) {
    Debug::LogError("sdl: cannot show the window surface: " + SdlError());
    return false;
  }
  return true;
}

// Works from any stage of Open, as each handle is tested before use. Devices, texture, renderer
// and window go before the subsystems they depend on. The fields are reset so that a second call,
// such as the one from the destructor, finds nothing to do. Button and pointer state is just
// forgotten here, without sending releases.
void SdlWindow::Close() {
  if (_haptic) SDL_HapticClose(_haptic);
  _haptic = nullptr;
  for (auto& p : _pads)
    if (p.controller) SDL_GameControllerClose(p.controller);
  _pads.clear();
  if (_texture) SDL_DestroyTexture(_texture);
  if (_renderer) SDL_DestroyRenderer(_renderer);
  if (_window) SDL_DestroyWindow(_window);
  _texture = nullptr;
  _renderer = nullptr;
  _window = nullptr;
  _textureW = _textureH = 0;
  _useSurface = false;
  _shown.clear();
  _shownW = _shownH = 0;
  _sources.Clear();
  _keySources.Clear();
  _mouseDown = false;
  _fingers.clear();
  if (_initedSystems) SDL_QuitSubSystem(_initedSystems);
  _initedSystems = 0;
}

void SdlWindow::OutputSize(int& w, int& h) const {
  // Both stay 0 while nothing is open. Sizes are in pixels, which on a high-density display exceed
  // the window's own units.
  w = h = 0;
  if (_renderer) {
    SDL_GetRendererOutputSize(_renderer, &w, &h);
  } else if (_window) {
    SDL_GetWindowSizeInPixels(_window, &w, &h);
  }
}

Viewport SdlWindow::CurrentViewport() const {
  int ow = 0, oh = 0;
  OutputSize(ow, oh);
  // A frame may differ in size from the one given to Open, and the texture follows the frame. The
  // opening size is used while there is no texture, as on the surface path.
  const int vw = _textureW > 0 ? _textureW : _virtualW;
  const int vh = _textureH > 0 ? _textureH : _virtualH;
  return ComputeViewport(ow, oh, vw, vh);
}

// Returns true only when this call put something on screen; false covers a skipped frame as well
// as a failure.
bool SdlWindow::Present(const uint32_t* rgba, int w, int h) {
  if (!_window) return false;
  const size_t n = rgba && w > 0 && h > 0 ? static_cast<size_t>(w) * static_cast<size_t>(h) : 0;
  // An unchanged frame in an undisturbed window is already on screen.
  if (!_needsRedraw && n > 0 && w == _shownW && h == _shownH &&
      std::memcmp(_shown.data(), rgba, n * sizeof(uint32_t)) == 0)
    return false;
  bool shown = false;
  if (_useSurface) {
    shown = PresentSurface(rgba, w, h);
  } else if (_renderer) {
    shown = PresentRenderer(rgba, w, h);
  }
  // A failed present leaves the redraw pending, so the next call tries again even with identical
  // pixels.
  _needsRedraw = !shown;
  if (shown && n > 0) {
    // Keeps its own copy, so the next comparison does not depend on what the caller does with its
    // buffer.
    _shown.assign(rgba, rgba + n);
    _shownW = w;
    _shownH = h;
  } else if (!shown) {
    _shownW = _shownH = 0;
  }
  return shown;
}

bool SdlWindow::PresentRenderer(const uint32_t* rgba, int w, int h) {
  SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
  SDL_RenderClear(_renderer);
  if (rgba && w > 0 && h > 0) {
    // Makes a texture on a change of frame size, and also after a device reset, which leaves
    // _texture null.
    if (!_texture || w != _textureW || h != _textureH) {
      if (_texture) SDL_DestroyTexture(_texture);
      _texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32,
                                   SDL_TEXTUREACCESS_STREAMING, w, h);
      _textureW = _texture ? w : 0;
      _textureH = _texture ? h : 0;
      if (!_texture) Debug::LogError("sdl: cannot create frame texture: " + SdlError());
    }
    if (_texture && SDL_UpdateTexture(_texture, nullptr, rgba, w * 4) == 0) {
      // Has to follow the texture update above: CurrentViewport reads _textureW and _textureH, and
      // the old size would scale the new frame wrongly.
      const Viewport vp = CurrentViewport();
      const SDL_Rect dst{vp.x, vp.y, vp.w, vp.h};
      SDL_RenderCopy(_renderer, _texture, nullptr, &dst);
    }
  }
  SDL_RenderPresent(_renderer);
  return true;
}

void SdlWindow::Rumble(float strength, int milliseconds) {
  // Clamped first, as the cast to 16 bits needs a value in range: 0.5 becomes 32767 and 2.0
  // becomes 65535. Both motors get the same level.
  const auto level = static_cast<Uint16>(std::clamp(strength, 0.f, 1.f) * 65535.f);
  const auto ms = static_cast<Uint32>(std::max(0, milliseconds));
  for (auto& p : _pads)
    if (p.controller) SDL_GameControllerRumble(p.controller, level, level, ms);
#ifdef __ANDROID__
  // The phone's own vibrator is SDL's first haptic device there.
  if (!_haptic && SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0) {
    _initedSystems |= SDL_INIT_HAPTIC;
    _haptic = SDL_HapticOpen(0);
    // A device that cannot do simple rumble is closed again, and the null handle then skips the
    // play call below.
    if (_haptic && SDL_HapticRumbleInit(_haptic) != 0) {
      SDL_HapticClose(_haptic);
      _haptic = nullptr;
    }
  }
  if (_haptic) SDL_HapticRumblePlay(_haptic, strength, ms);
#endif
}

void SdlWindow::SetActive(bool active) {
  // One change can arrive as several events, for example focus lost followed by minimized, but the
  // callback runs once.
  if (active == _active) return;
  _active = active;
  if (onActiveChanged) onActiveChanged(active);
}

void SdlWindow::SetTitle(const std::string& title) {
  if (_window) SDL_SetWindowTitle(_window, title.c_str());
}

bool SdlWindow::Fullscreen() const {
  // SDL_WINDOW_FULLSCREEN_DESKTOP contains the SDL_WINDOW_FULLSCREEN bit, so this also recognises
  // the mode ToggleFullscreen sets.
  return _window && (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN) != 0;
}

void SdlWindow::ToggleFullscreen() {
  if (!_window) return;
  _needsRedraw = true;
  const Uint32 mode = Fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (SDL_SetWindowFullscreen(_window, mode) != 0)
    Debug::LogWarning("sdl: cannot switch fullscreen: " + SdlError());
}

bool SdlWindow::Minimized() const {
  return _window &&
         (SDL_GetWindowFlags(_window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
}

bool SdlWindow::PumpEvents(Input& input) {
  if (!_window) return false;
  bool running = true;
  SDL_Event e;
  // With nothing visible to draw, waiting up to 100 ms keeps the caller's loop from spinning. The
  // wait takes the event off the queue, so it must be handled here; the loop then drains the rest.
  if (Minimized() && SDL_WaitEventTimeout(&e, 100)) HandleEvent(e, input, running);
  while (SDL_PollEvent(&e)) HandleEvent(e, input, running);
  // A quit request does not cut the loop short: events queued behind it are still handled before
  // false is returned.
  return running;
}

void SdlWindow::SetSource(Input& input, std::string_view button, uint64_t source, bool held) {
  // When a key and a pad button hold the same button, Input hears of the first press and the last
  // release, not of those in between.
  if (_sources.Set(button, source, held)) input.SetButton(button, _sources.Held(button));
}

void SdlWindow::ToOutput(float& x, float& y) const {
  // Mouse events use window units while the viewport is in pixels. If an 800 unit wide window has
  // 1600 pixels, x = 100 becomes 200.
  int ww = 0, wh = 0, ow = 0, oh = 0;
  SDL_GetWindowSize(_window, &ww, &wh);
  OutputSize(ow, oh);
  if (ww > 0 && wh > 0) {
    x *= float(ow) / float(ww);
    y *= float(oh) / float(wh);
  }
}

int SdlWindow::FingerSlot(int64_t fingerId, bool create) {
  // Unused slots keep their old finger id, so the used flag has to be checked along with it.
  for (size_t i = 0; i < _fingers.size(); ++i)
    if (_fingers[i].used && _fingers[i].id == fingerId) return int(i);
  if (!create) return -1;
  // Takes the lowest free slot and never moves the others, since a slot's index gives the pointer
  // id a finger keeps while down. With fingers in slots 0 and 1, lifting the first lets the next
  // one take slot 0.
  size_t i = 0;
  while (i < _fingers.size() && _fingers[i].used) ++i;
  if (i == _fingers.size()) _fingers.emplace_back();
  _fingers[i].id = fingerId;
  _fingers[i].used = true;
  return int(i);
}

void SdlWindow::AddController(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  // The device index is only a position in SDL's current list and can shift as devices come and
  // go. Later events name the pad by instance id, so that is what gets stored and compared.
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  for (const auto& p : _pads)
    if (p.instanceId == id) return;  // already open (reported at init and again)
  SDL_GameController* gc = SDL_GameControllerOpen(deviceIndex);
  if (!gc) {
    Debug::LogWarning("sdl: cannot open gamepad: " + SdlError());
    return;
  }
  const SDL_JoystickID real = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gc));
  _pads.push_back(Pad{real, gc});
  const char* name = SDL_GameControllerName(gc);
  Debug::Log(std::string("sdl: gamepad connected: ") + (name ? name : "unnamed"));
}

void SdlWindow::RemoveController(int32_t instanceId, Input& input) {
  auto it = std::find_if(_pads.begin(), _pads.end(),
                         [&](const Pad& p) { return p.instanceId == instanceId; });
  if (it == _pads.end()) return;
  SDL_GameControllerClose(it->controller);
  _pads.erase(it);
  // DropDevice returns only buttons left without a source, so one that is also held by a key stays
  // down.
  for (const auto& b : _sources.DropDevice(instanceId, kPadKinds)) input.SetButton(b, false);
  Debug::Log("sdl: gamepad disconnected");
}

void SdlWindow::ReleaseEverything(Input& input) {
  input.ReleaseAll();
  // With both tables empty, a key-up that arrives later finds no source and changes nothing.
  _sources.Clear();
  _keySources.Clear();
  // Pointers that were down end where they last were, so drags do not stick.
  if (_mouseDown) input.PushPointer(PointerEvent{0, _mouseX, _mouseY, PointerPhase::Up});
  _mouseDown = false;
  // Fingers report as slot + 1 because pointer 0 is the mouse.
  for (size_t i = 0; i < _fingers.size(); ++i)
    if (_fingers[i].used)
      input.PushPointer(PointerEvent{int(i) + 1, _fingers[i].x, _fingers[i].y, PointerPhase::Up});
  _fingers.clear();
}

void SdlWindow::HandleEvent(const SDL_Event& e, Input& input, bool& running) {
  switch (e.type) {
    case SDL_QUIT:
      running = false;
      break;

    // A phone sends the app to the background (home button, a call) and back.
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
      // Input is released before the activity callback runs, so the callback already finds nothing
      // held.
      ReleaseEverything(input);
      SetActive(false);
      break;
    case SDL_APP_DIDENTERFOREGROUND: SetActive(true); break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) running = false;
      else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseEverything(input);
      // Anything that may have spoilt or resized what is on screen.
      if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
          e.window.event == SDL_WINDOWEVENT_RESIZED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
          e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_MAXIMIZED)
        _needsRedraw = true;
      // Leaving the window (focus, minimising, hiding) and coming back.
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN: SetActive(false); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN: SetActive(true); break;
        default: break;
      }
      break;

    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Auto-repeat sends further key-downs for a held key, which would toggle fullscreen again
      // and again while F11 is down.
      if (e.key.repeat) break;
      const bool down = e.type == SDL_KEYDOWN;
      const SDL_Keycode sym = e.key.keysym.sym;
      const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
      const bool isReturn = sym == SDLK_RETURN || sym == SDLK_KP_ENTER;
      if (down && (sym == SDLK_F11 || (alt && isReturn))) ToggleFullscreen();
      // Alt+Return belongs to the window, not to the game.
      const bool reportKey = !(down && alt && isReturn);
      const uint64_t src = ButtonSources::Source(ButtonSources::Kind::Key, 0, sym);
      for (auto b : ButtonsForKey(_bindings, sym)) SetSource(input, b, src, down);
      // Return and keypad Enter share the name "Return". Counting them as separate sources keeps
      // the name held when one is let go while the other is still down.
      const std::string_view name = KeyNameFor(sym);
      if (!name.empty() && reportKey && _keySources.Set(name, src, down))
        input.SetKey(name, _keySources.Held(name));
      break;
    }

    case SDL_CONTROLLERDEVICEADDED:
      // For this event `which` is a device index; for the removal below it is an instance id.
      AddController(e.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      RemoveController(e.cdevice.which, input);
      break;

    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
      const uint64_t src =
          ButtonSources::Source(ButtonSources::Kind::PadButton, e.cbutton.which, e.cbutton.button);
      for (auto b : ButtonsForPadButton(_bindings, e.cbutton.button)) SetSource(input, b, src, down);
      break;
    }

    case SDL_CONTROLLERAXISMOTION: {
      const PadAxisBinding* bind = BindingForPadAxis(_bindings, e.caxis.axis);
      if (!bind) break;
      // The raw range is -32768 to 32767, so the lowest value would land just under -1 without the
      // clamp.
      const float v = std::clamp(float(e.caxis.value) / 32767.0f, -1.0f, 1.0f);
      // Each direction gets a code of its own: axis 3 uses 6 and 7. Both directions are updated on
      // each motion event, so a stick flicked from one side to the other releases the first button
      // and presses the second.
      const int code = int(e.caxis.axis) * 2;
      if (!bind->negative.empty())
        SetSource(input, bind->negative,
                  ButtonSources::Source(ButtonSources::Kind::PadAxis, e.caxis.which, code),
                  v < -bind->threshold);
      if (!bind->positive.empty())
        SetSource(input, bind->positive,
                  ButtonSources::Source(ButtonSources::Kind::PadAxis, e.caxis.which, code + 1),
                  v > bind->threshold);
      break;
    }

    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      float x = float(e.button.x), y = float(e.button.y);
      ToOutput(x, y);
      const VirtualPoint p = WindowToVirtual(CurrentViewport(), x, y);
      if (e.type == SDL_MOUSEBUTTONDOWN) {
        if (_mouseDown || !p.inside) break;  // a click on a bar is not a press
        _mouseDown = true;
        _mouseX = p.x;
        _mouseY = p.y;
        input.PushPointer(PointerEvent{0, p.x, p.y, PointerPhase::Down});
      } else if (_mouseDown) {
        // A press that began inside the frame ends wherever the mouse is released; outside, the
        // position is clamped to the nearest edge.
        _mouseDown = false;
        input.PushPointer(PointerEvent{0, p.x, p.y, PointerPhase::Up});
      }
      break;
    }

    case SDL_MOUSEMOTION: {
      // Movement is passed on only during a press; hovering is not reported.
      if (e.motion.which == SDL_TOUCH_MOUSEID || !_mouseDown) break;
      float x = float(e.motion.x), y = float(e.motion.y);
      ToOutput(x, y);
      const VirtualPoint p = WindowToVirtual(CurrentViewport(), x, y);
      // Remembered so that ReleaseEverything can end the drag at this position if focus is lost.
      _mouseX = p.x;
      _mouseY = p.y;
      input.PushPointer(PointerEvent{0, p.x, p.y, PointerPhase::Move});
      break;
    }

    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
      int ow = 0, oh = 0;
      OutputSize(ow, oh);
      // SDL gives finger positions as fractions of the window from 0 to 1, so multiplying by the
      // output size yields pixels directly and ToOutput is not needed.
      const VirtualPoint p =
          WindowToVirtual(CurrentViewport(), e.tfinger.x * float(ow), e.tfinger.y * float(oh));
      if (e.type == SDL_FINGERDOWN) {
        // A finger that lands on a bar gets no slot, so its later moves and its lift are dropped
        // by the slot < 0 test, even if it slides into the frame.
        if (!p.inside || FingerSlot(e.tfinger.fingerId, false) >= 0) break;
        const int slot = FingerSlot(e.tfinger.fingerId, true);
        _fingers[slot].x = p.x;
        _fingers[slot].y = p.y;
        input.PushPointer(PointerEvent{slot + 1, p.x, p.y, PointerPhase::Down});
        break;
      }
      const int slot = FingerSlot(e.tfinger.fingerId, false);
      if (slot < 0) break;
      _fingers[slot].x = p.x;
      _fingers[slot].y = p.y;
      const bool up = e.type == SDL_FINGERUP;
      input.PushPointer(
          PointerEvent{slot + 1, p.x, p.y, up ? PointerPhase::Up : PointerPhase::Move});
      // The slot is only marked free, not erased, so the other fingers keep their indexes.
      if (up) _fingers[slot].used = false;
      break;
    }

    case SDL_RENDER_DEVICE_RESET:
      // Textures are gone with the device; Present makes a new one.
      if (_texture) SDL_DestroyTexture(_texture);
      // The null pointer makes PresentRenderer build a new texture, and the redraw flag lets even
      // an unchanged frame through to it.
      _texture = nullptr;
      _needsRedraw = true;
      break;
    case SDL_RENDER_TARGETS_RESET:
      _needsRedraw = true;
      break;

    default:
      break;
  }
}

}  // namespace tz

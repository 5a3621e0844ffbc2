/*
 * Sizes the canvas, scales it with CSS, draws frames into it and maps page positions back to game
 * pixels. Open stores the height and runs Layout, which runs again on each resize or fullscreen
 * change and sets the width and scale. ToVirtual measures the canvas as shown, so it follows
 * whatever Layout last applied.
 */
#include "platform/web/WebScreen.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/VirtualScreen.h"

namespace tz {

namespace {

EM_JS(void, tz_put_frame, (const unsigned char* rgba, int w, int h), {
  var c = Module.tzCtx;
  if (!c) {
    c = Module.tzCtx = Module.canvas.getContext('2d', {alpha: false});
    Module.tzFirstFrameMs = performance.now();
    if (Module.onFirstFrame) Module.onFirstFrame();
  }
  if (c.canvas.width !== w) Module.tzCtx = c = Module.canvas.getContext('2d', {alpha: false});
  var img = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, w * h * 4), w, h);
  c.putImageData(img, 0, 0);
});

// `out` is a byte address, shifted by 3 to index 8-byte doubles; it needs room for four.
EM_JS(void, tz_canvas_rect, (double* out), {
  var r = Module.canvas.getBoundingClientRect();
  HEAPF64[(out >> 3) + 0] = r.left;
  HEAPF64[(out >> 3) + 1] = r.top;
  HEAPF64[(out >> 3) + 2] = r.width;
  HEAPF64[(out >> 3) + 3] = r.height;
});

EM_JS(void, tz_window_size, (double* out), {
  HEAPF64[(out >> 3) + 0] = window.innerWidth;
  HEAPF64[(out >> 3) + 1] = window.innerHeight;
});

EM_JS(void, tz_lock_landscape, (), {
  // Granted only in fullscreen on phones; elsewhere the promise is refused.
  try {
    if (screen.orientation && screen.orientation.lock)
      screen.orientation.lock('landscape').catch(function() {});
  } catch (e) {
  }
});

EM_BOOL OnResize(int, const EmscriptenUiEvent*, void* user) {
  static_cast<WebScreen*>(user)->Layout();
  return EM_FALSE;
}

EM_BOOL OnFullscreenChange(int, const EmscriptenFullscreenChangeEvent* e, void* user) {
  // Repeated here because the lock tried by RequestFullscreenLandscape may come before fullscreen
  // is on.
  if (e->isFullscreen) tz_lock_landscape();
  static_cast<WebScreen*>(user)->Layout();
  return EM_FALSE;
}

}  // namespace

double CanvasCssScale(double windowCssW, double windowCssH, double devicePixelRatio,
                      int virtualW, int virtualH) {
  // Empty sizes give a neutral scale and avoid dividing by zero.
  if (virtualW <= 0 || virtualH <= 0 || windowCssW <= 0 || windowCssH <= 0) return 1;
  const double dpr = devicePixelRatio > 0 ? devicePixelRatio : 1;
  // Device pixels per game pixel on the tighter side, so the whole frame fits.
  const double fit = std::min(windowCssW * dpr / virtualW, windowCssH * dpr / virtualH);
  // Whole device pixels per game pixel when that still fills the screen (all
  // but 3 %); otherwise the frame fills it and a few columns and rows of game
  // pixels come out one device pixel wider.
  const double whole = std::floor(fit);
  // A fit of 4.1 becomes 4, since 4 is above 3.977. A 1366x768 window with a 480x270 game fits
  // 2.84 times; 2 would waste too much, so 2.84 stays.
  if (whole >= 1 && whole >= fit * 0.97) return whole / dpr;
  return fit / dpr;
}

void WebScreen::Open(int virtualH) {
  // Layout needs the height, so it is set first.
  _h = virtualH;
  emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, &OnResize);
  emscripten_set_fullscreenchange_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_FALSE,
                                           &OnFullscreenChange);
  Layout();
}

void WebScreen::Layout() {
  double win[2] = {0, 0};
  tz_window_size(win);
  _portrait = win[1] > win[0];
  // In portrait the game keeps its last width under the turn-the-phone overlay.
  const int w = _portrait && _w > 0 ? _w : VirtualScreen::WidthFor(win[0], win[1]);
  // Setting a canvas size clears its picture, so it is done only when the width changes; the CSS
  // scale below is refreshed every time.
  if (w != _w) {
    _w = w;
    emscripten_set_canvas_element_size("#canvas", _w, _h);
  }
  _cssScale = CanvasCssScale(win[0], win[1], emscripten_get_device_pixel_ratio(), _w, _h);
  emscripten_set_element_css_size("#canvas", _w * _cssScale, _h * _cssScale);
}

void WebScreen::Present(const unsigned char* rgba, int w, int h) {
  // An empty frame leaves the last picture up; otherwise `rgba` must hold w * h * 4 bytes.
  if (!rgba || w <= 0 || h <= 0) return;
  tz_put_frame(rgba, w, h);
}

bool WebScreen::ToVirtual(double clientX, double clientY, float& x, float& y) const {
  double r[4] = {0, 0, 0, 0};
  tz_canvas_rect(r);
  // Here x and y are left untouched; past this point they are written even when the result is
  // false.
  if (r[2] <= 0 || r[3] <= 0 || _w <= 0 || _h <= 0) return false;
  // Dividing by the shown size removes the CSS scale: with the canvas at left 100, 960 wide and
  // 480 game pixels across, clientX 580 gives 240.
  const double vx = (clientX - r[0]) * _w / r[2];
  const double vy = (clientY - r[1]) * _h / r[3];
  const bool inside = vx >= 0 && vy >= 0 && vx < _w && vy < _h;  // else on a bar
  x = float(std::clamp(vx, 0.0, std::nextafter(double(_w), 0.0)));
  y = float(std::clamp(vy, 0.0, std::nextafter(double(_h), 0.0)));
  return inside;
}

void WebScreen::RequestFullscreenLandscape() {
  // The whole page goes fullscreen so the bars stay black and the layout stays ours.
  EM_ASM({
    var el = document.documentElement;
    var req = el.requestFullscreen || el.webkitRequestFullscreen;
    if (req && !document.fullscreenElement) {
      // The request may throw or be refused later, and both are swallowed; some browsers return no
      // promise, hence the test before `then`.
      try {
        var p = req.call(el, {navigationUI: 'hide'});
        if (p && p.then) p.then(function() {}, function() {});
      } catch (e) {
      }
    }
  });
  // Covers a page already in fullscreen, where no change event would follow.
  tz_lock_landscape();
}

void WebScreen::ExitFullscreen() {
  EM_ASM({
    if (document.fullscreenElement && document.exitFullscreen) document.exitFullscreen().catch(function() {});
  });
}

bool WebScreen::Fullscreen() const {
  return EM_ASM_INT({ return (document.fullscreenElement || document.webkitFullscreenElement) ? 1 : 0; }) != 0;
}

}  // namespace tz

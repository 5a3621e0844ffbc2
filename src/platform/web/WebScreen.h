#pragma once
// The page's canvas: 270 game pixels high and as wide as the window's aspect
// asks (VirtualScreen::WidthFor), shown at its own size and scaled by CSS to
// fill the window (by whole device pixels where that fills it), centred on
// the black page. Also turns page coordinates into virtual-screen pixels,
// tells a portrait window, and asks for fullscreen and landscape.
namespace tz {

class WebScreen {
 public:
  // Sizes the "#canvas" element for the window and lays it out; keeps it laid
  // out when the window is resized or turned.
  void Open(int virtualH);
  // The game's width for the window now (480..VirtualScreen::kMaxWidth).
  int VirtualWidth() const { return _w; }
  // The window is taller than wide: the page asks to turn the phone.
  bool Portrait() const { return _portrait; }
  // Copies one frame (R,G,B,A bytes per pixel) to the canvas.
  void Present(const unsigned char* rgba, int w, int h);
  // Page (client) coordinates to virtual-screen pixels; `inside` is false on a bar.
  bool ToVirtual(double clientX, double clientY, float& x, float& y) const;
  // Fullscreen and a landscape lock; only granted inside (or just after) a user gesture.
  void RequestFullscreenLandscape();
  void ExitFullscreen();
  bool Fullscreen() const;
  // CSS pixels per virtual pixel, for tests and the page.
  double CssScale() const { return _cssScale; }

  // Places the canvas for the current window size.
  void Layout();

 private:
  int _w = 0, _h = 0;
  bool _portrait = false;
  double _cssScale = 1;
};

// The scale the canvas gets: the largest whole number of device pixels per
// virtual pixel that fits, or a fraction below 1 when even one does not fit.
// Returned in CSS pixels per virtual pixel.
double CanvasCssScale(double windowCssW, double windowCssH, double devicePixelRatio,
                      int virtualW, int virtualH);

}  // namespace tz

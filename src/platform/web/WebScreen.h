#pragma once
// The page's canvas: shows the software-rendered frame at its own size, scaled
// by CSS to the largest whole number of device pixels that fits the window and
// centred between black bars (the page background). Also turns page
// coordinates into virtual-screen pixels and asks for fullscreen and landscape.
namespace tz {

class WebScreen {
 public:
  // Sizes the "#canvas" element to virtualW x virtualH and lays it out; keeps it
  // laid out when the window is resized or turned.
  void Open(int virtualW, int virtualH);
  // Copies one frame (R,G,B,A bytes per pixel) to the canvas.
  void Present(const unsigned char* rgba, int w, int h);
  // Page (client) coordinates to virtual-screen pixels; `inside` is false on a bar.
  bool ToVirtual(double clientX, double clientY, float& x, float& y) const;
  // Fullscreen and a landscape lock; only granted inside a user gesture.
  void RequestFullscreenLandscape();
  // CSS pixels per virtual pixel, for tests and the page.
  double CssScale() const { return _cssScale; }

  // Places the canvas for the current window size.
  void Layout();

 private:
  int _w = 0, _h = 0;
  double _cssScale = 1;
};

// The scale the canvas gets: the largest whole number of device pixels per
// virtual pixel that fits, or a fraction below 1 when even one does not fit.
// Returned in CSS pixels per virtual pixel.
double CanvasCssScale(double windowCssW, double windowCssH, double devicePixelRatio,
                      int virtualW, int virtualH);

}  // namespace tz

#pragma once
// A button that toggles the pixel-art camera between a close view (44 pixels
// per unit) and a wide view (27), swapping its own picture to the next action.
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Ui.h"

class ZoomBoton : public tz::Component {
 public:
  static constexpr int kPpuCerca = 44;
  static constexpr int kPpuLejos = 27;
  static constexpr const char* kZoomIn = "zoomIn";
  static constexpr const char* kZoomOut = "zoomOut";

  std::string _typeZoom;  // scene: the action of the next press
  tz::Ref<tz::PixelPerfectCamera> _pixelCamera;  // scene
  std::string _zoomIn;   // scene: picture shown while the next press zooms in
  std::string _zoomOut;  // scene: picture shown while the next press zooms out
  tz::Ref<tz::Image> _zoomImage;  // the button's own image, taken at start

  ZoomBoton();
  void Start() override;
  void Zoom();
  void Acercar();
  void Alejar();

 private:
  void Aplicar(int ppu, const std::string& picture, const char* next);
};

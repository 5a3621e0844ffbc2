/*
 * Each press sets the camera's scale, then stores the opposite action and its picture, so presses
 * alternate. From an unset action the first press gives 27 and stores "zoomIn"; the second gives
 * 44 and stores "zoomOut".
 */
#include "presentation/ZoomBoton.h"

#include "platform/engine/Log.h"

ZoomBoton::ZoomBoton() {
  Bind<&ZoomBoton::Zoom>("Zoom");
  Bind<&ZoomBoton::Acercar>("Acercar");
  Bind<&ZoomBoton::Alejar>("Alejar");
}

void ZoomBoton::Start() {
  _zoomImage = gameObject()->GetComponent<tz::Image>();
  if (!_zoomImage) tz::Debug::Log("ZoomBoton: no image on the button");
}

void ZoomBoton::Zoom() {
  // Anything but "zoomIn", an unset value included, zooms out.
  if (_typeZoom == kZoomIn) Acercar();
  else Alejar();
}

void ZoomBoton::Acercar() { Aplicar(kPpuCerca, _zoomOut, kZoomOut); }

void ZoomBoton::Alejar() { Aplicar(kPpuLejos, _zoomIn, kZoomIn); }

// Picture and next action switch even without a camera.
void ZoomBoton::Aplicar(int ppu, const std::string& picture, const char* next) {
  if (tz::PixelPerfectCamera* cam = _pixelCamera.Get()) cam->assetsPPU = ppu;
  else tz::Debug::Log("ZoomBoton: no pixel-perfect camera set");
  if (tz::Image* img = _zoomImage.Get()) img->sprite = picture;
  _typeZoom = next;
}

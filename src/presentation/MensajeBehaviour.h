#pragma once
// The love message at the finish: one of seven, drawn when it starts.
#include "platform/engine/Engine.h"
#include "platform/services/LocalizedText.h"

class MensajeBehaviour : public tz::Component {
 public:
  tz::Ref<tz::LocalizedText> _textoMensaje;  // the message label (scene)
  int _indiceTexto = 0;                      // the message drawn, 0..6

  void Start() override { SeteoMensajeAmor(); }
  // Draws 0..6 and shows "mensaje1".."mensaje7".
  void SeteoMensajeAmor();
};

/*
 * Draws a random message index; indexes start at 0 and keys at 1, so 6 shows mensaje7.
 */
#include "presentation/MensajeBehaviour.h"

#include <string>

#include "platform/engine/Log.h"

void MensajeBehaviour::SeteoMensajeAmor() {
  _indiceTexto = engine().random().Range(0, 7);
  if (tz::LocalizedText* label = _textoMensaje.Get())
    label->SetKey("mensaje" + std::to_string(_indiceTexto + 1));
  else
    tz::Debug::LogError("MensajeBehaviour: no message label");
}

/*
 * Reads the saved language number once at start and activates the dialogue at that index; an index
 * outside the list or an empty entry is logged instead.
 */
#include "presentation/NpcIdioma.h"

#include "core/ProfileKeys.h"
#include "platform/engine/Log.h"

void NpcIdioma::Start() {
  _idIdioma = kIdioma.Get();
  MostrarDialogador(_idIdioma);
}

void NpcIdioma::MostrarDialogador(int _id) {
  if (_id < 0 || static_cast<size_t>(_id) >= _dialogos.size()) {
    tz::Debug::Log("NpcIdioma: no dialogue for language " + std::to_string(_id));
    return;
  }
  tz::GameObject* d = _dialogos[static_cast<size_t>(_id)].Get();
  if (!d) {
    tz::Debug::Log("NpcIdioma: dialogue " + std::to_string(_id) + " is missing");
    return;
  }
  d->SetActive(true);
}

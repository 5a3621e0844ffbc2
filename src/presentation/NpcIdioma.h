#pragma once
// Shows a character's dialogue in the player's language ("Idioma", 1 when
// absent): one dialogue object per language.
#include <vector>

#include "platform/engine/Engine.h"

class NpcIdioma : public tz::Component {
 public:
  std::vector<tz::Ref<tz::GameObject>> _dialogos;  // scene, one per language
  int _idIdioma = 0;

  void Start() override;
  // Shows entry _id and leaves the others as they are; an id outside the list
  // shows nothing.
  void MostrarDialogador(int _id);
};

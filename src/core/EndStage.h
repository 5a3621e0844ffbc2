#pragma once
// Spawns the level's end panels (end of level, shop, revive offer) under
// `_padre`, and carries the end panel's navigation buttons.
#include "platform/engine/Engine.h"

class EndStage : public tz::Component {
 public:
  static constexpr const char* kInicio = "Inicio";

  tz::Ref<tz::GameObject> _padre;  // parent of the spawned panels
  tz::Prefab _finalPanel, _compras, _panelRevivir;
  tz::Ref<tz::GameObject> _imagepanel;  // backdrop behind the end panel
  tz::Ref<tz::GameObject> _mensajeAmor;  // the love message, cleared when the end panel opens

  EndStage();
  void Awake() override;

  void MostrarPostEnd();
  void MostrarCompraPanel();
  void MostrarRevivirPanel();
  void JugarElMismo();
  void JugarSiguienteNivel();
  void IrInicio();
  // Hides the pressed ad button, then asks TheManager for the reward.
  void MostrarAd(tz::GameObject* _adbtn);

 private:
  tz::GameObject* Spawn(const tz::Prefab& prefab, const char* what);
  void Go(const std::string& scene);
};

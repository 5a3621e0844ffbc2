/*
 * Opens the level's end panels when signalled and sends the player on to another scene. Awake
 * connects three signals to the Mostrar methods, which instantiate their templates through Spawn.
 * The navigation handlers take a scene name, mostly from TheManager, and pass it to Go, which
 * drives the manager's level selector. Missing templates, parents or managers are logged and don't
 * stop the game.
 */
#include "core/EndStage.h"

#include "core/GameSignals.h"
#include "core/TheManager.h"
#include "platform/engine/Log.h"

using tz::Debug;

EndStage::EndStage() {
  Bind<&EndStage::MostrarPostEnd>("MostrarPostEnd");
  Bind<&EndStage::MostrarCompraPanel>("MostrarCompraPanel");
  Bind<&EndStage::MostrarRevivirPanel>("MostrarRevivirPanel");
  Bind<&EndStage::JugarElMismo>("JugarElMismo");
  Bind<&EndStage::JugarSiguienteNivel>("JugarSiguienteNivel");
  Bind<&EndStage::IrInicio>("IrInicio");
}

void EndStage::Awake() {
  // The run manager names its EndStage as the target.
  GameSignals& s = engine().Get<GameSignals>();
  s.mostrarPostEnd.Connect(this, [this](tz::Component* c) {
    // The signal carries its target, so an EndStage that is not the one named ignores it.
    if (c == this) MostrarPostEnd();
  });
  s.mostrarRevivirPanel.Connect(this, [this](tz::Component* c) {
    if (c == this) MostrarRevivirPanel();
  });
  s.mostrarCompraPanel.Connect(this, [this](tz::Component* c) {
    if (c == this) MostrarCompraPanel();
  });
}

tz::GameObject* EndStage::Spawn(const tz::Prefab& prefab, const char* what) {
  if (!prefab) {
    Debug::Log(std::string("EndStage: no ") + what + " template set");
    return nullptr;
  }
  // The parent is optional: without one the panel is placed at the zero position.
  tz::GameObject* padre = _padre.Get();
  if (!padre) Debug::Log(std::string("EndStage: no parent for the ") + what + ", spawned at the root");
  return engine().Instantiate(prefab, padre ? padre->position() : tz::Vec3{}, {}, padre);
}

void EndStage::MostrarPostEnd() {
  // The backdrop and the message are both optional, and the panel is spawned even when they are
  // absent.
  if (tz::GameObject* img = _imagepanel.Get()) img->SetActive(true);
  if (tz::GameObject* msg = _mensajeAmor.Get()) msg->SetActive(false);
  Spawn(_finalPanel, "end-of-level panel");
}

void EndStage::MostrarCompraPanel() { Spawn(_compras, "shop panel"); }

void EndStage::MostrarRevivirPanel() { Spawn(_panelRevivir, "revive panel"); }

void EndStage::Go(const std::string& scene) {
  TheManager* m = TheManager::_instance.Get();
  tz::LevelSelector* sel = m ? m->_levelSel.Get() : nullptr;
  if (!sel) {
    Debug::Log("EndStage: no TheManager level selector to go to \"" + scene + "\"");
    return;
  }
  // GoToLevel takes no argument, so the name has to be set first.
  sel->LevelName = scene;
  sel->GoToLevel();
}

void EndStage::JugarElMismo() {
  if (TheManager* m = TheManager::_instance.Get()) Go(m->_sceneActual);
  else Debug::Log("EndStage: no TheManager to replay the level");
}

void EndStage::JugarSiguienteNivel() {
  if (TheManager* m = TheManager::_instance.Get()) Go(m->_sceneSiguiente);
  else Debug::Log("EndStage: no TheManager for the next level");
}

// The scene name is fixed, but Go still needs TheManager for its level selector.
void EndStage::IrInicio() { Go(kInicio); }

void EndStage::MostrarAd(tz::GameObject* _adbtn) {
  // The button is hidden first, even when no manager is there to give the reward.
  if (_adbtn) _adbtn->SetActive(false);
  if (TheManager* m = TheManager::_instance.Get()) m->MostrarReward();
  else Debug::Log("EndStage: no TheManager for the reward");
}

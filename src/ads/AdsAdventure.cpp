/*
 * Registers the first instance as the shared ad entry point and answers the chest-ad signal with
 * an empty method.
 */
#include "ads/AdsAdventure.h"

#include "core/GameSignals.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"


void AdsAdventure::Awake() {
  if (AdsAdventure* first = _instance.Get(); first && first != this) return;  // stays, unregistered
  _instance = this;
  _registered = true;
  engine().DontDestroyOnLoad(gameObject());
  engine().Get<GameSignals>().mostrarAdPorCofre.Connect(this, [this] { MostrarAdPorCofre(); });
}

void AdsAdventure::OnDestroy() {
  // A later copy never registered, so it leaves the shared pointer alone.
  if (!_registered) return;
  _registered = false;
  if (_instance.Get() == this) _instance = nullptr;
}

void AdsAdventure::MostrarAdPorCofre() {}

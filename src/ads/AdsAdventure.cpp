#include "ads/AdsAdventure.h"

#include "core/RunHooks.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

tz::Ref<AdsAdventure> AdsAdventure::_instance;

void AdsAdventure::Awake() {
  if (AdsAdventure* first = _instance.Get(); first && first != this) return;  // stays, unregistered
  _instance = this;
  _registered = true;
  engine().DontDestroyOnLoad(gameObject());
  RunHooks::mostrarAdPorCofre = [] {
    if (AdsAdventure* a = _instance.Get()) a->MostrarAdPorCofre();
  };
}

void AdsAdventure::OnDestroy() {
  if (!_registered) return;
  _registered = false;
  if (_instance.Get() == this) {
    _instance = nullptr;
    RunHooks::mostrarAdPorCofre = nullptr;
  }
}

void AdsAdventure::MostrarAdPorCofre() {}

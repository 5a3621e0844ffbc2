#pragma once
// The ad entry point reached by the main menu's test button and the P key in
// levels. The first one created registers in `_instance` and survives scene
// loads; a later one stays in its scene, unregistered. Its ad operation does
// nothing.
#include "platform/engine/Component.h"
#include "platform/engine/EngineRef.h"
#include "platform/engine/Handle.h"

class CofreAd;

class AdsAdventure : public tz::Component {
 public:
  // The registered entry point; empty until the first one registers.
  static inline tz::EngineRef<AdsAdventure> _instance;

  tz::Ref<CofreAd> _cofreAd;  // set in the scene; no code reads it

  void Awake() override;
  void OnDestroy() override;

  // The chest ad of the debug shortcut and the menu's test button: nothing.
  virtual void MostrarAdPorCofre();

  // True when this one registered itself (false for a later newcomer).
  bool IsRegistered() const { return _registered; }

 private:
  bool _registered = false;
};

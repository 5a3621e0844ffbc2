#pragma once
// Data-privacy consent. PrivacidadTazu sits in the app's first scene: on the
// first launch it shows the consent panel (`_panelData`, child "Panel" when not
// set); once the question has been answered ("dataPrivacy" is anything but
// "no") it goes straight on to "StartScreenTazu". Grant and Revoke record the
// answer with the advertising facade and in the saved profile; Seguir closes
// the panel and goes on (the panel's buttons call both).
//
// OpcionesPrivacidad is the same choice offered again later (the privacy
// panel of the menus): it records a new answer and shows the current one.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Handle.h"

class PrivacidadTazu : public tz::Component {
 public:
  static constexpr const char* kStartScene = "StartScreenTazu";

  PrivacidadTazu();
  tz::Ref<tz::GameObject> _panelData;

  void Awake() override;
  void Start() override;
  // Accept: consent for the primary ad network, and the question is answered.
  void Grant();
  // Decline: the global advertising consent is withdrawn; answered all the same.
  void Revoke();
  // Closes the panel and loads the start scene.
  void Seguir();
};

class OpcionesPrivacidad : public tz::Component {
 public:
  OpcionesPrivacidad();
  void Start() override;
  void Grant();
  void Revoke();
  // Shows the current answer on the child label "Current".
  void Refresh();
};

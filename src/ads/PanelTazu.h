#pragma once
// The ad test panel: plays the menu theme when it starts and writes a line for
// each test button; its banner and interstitial buttons do nothing.
#include <string>

#include "platform/engine/Component.h"

class PanelTazu : public tz::Component {
 public:
  PanelTazu();

  void Start() override;

  void MostrarRewInterAd();
  void TestAd();
  void MostrarBanerAd() {}
  void MotrarBanner(const std::string& _siOno) { (void)_siOno; }
  void MostrarInterAd() {}
  void DestruirBanner() {}
};

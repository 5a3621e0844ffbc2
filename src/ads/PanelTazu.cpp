#include "ads/PanelTazu.h"

#include "core/GameSignals.h"
#include "platform/engine/Log.h"

namespace {
constexpr int kTemaPanel = 3;  // theme the panel plays when it opens
}  // namespace

PanelTazu::PanelTazu() {
  Bind<&PanelTazu::MostrarRewInterAd>("MostrarRewInterAd");
  Bind<&PanelTazu::TestAd>("TestAd");
  Bind<&PanelTazu::MostrarBanerAd>("MostrarBanerAd");
  Bind<&PanelTazu::MostrarInterAd>("MostrarInterAd");
  Bind<&PanelTazu::DestruirBanner>("DestruirBanner");
}

void PanelTazu::Start() {
  // Only with a music player present (it installs the hook while registered).
  engine().Get<GameSignals>().colocarTema.Emit(kTemaPanel);
}

void PanelTazu::MostrarRewInterAd() { tz::Debug::Log("mostro rew int"); }

void PanelTazu::TestAd() { tz::Debug::Log("ad mostrado"); }

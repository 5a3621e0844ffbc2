#include "economy/MyMarket.h"

#include "core/GameSignals.h"

void MyMarket::Start() {
  // The music player is optional: without one the market stays silent.
  engine().Get<GameSignals>().colocarTema.Emit(kTemaMercado);
}

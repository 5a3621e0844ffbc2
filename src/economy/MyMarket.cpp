#include "economy/MyMarket.h"

#include "core/RunHooks.h"

void MyMarket::Start() {
  // The music player is optional: without one the market stays silent.
  if (RunHooks::colocarTema) RunHooks::colocarTema(kTemaMercado);
}

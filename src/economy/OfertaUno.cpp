#include "economy/OfertaUno.h"

#include "core/CoinBank.h"
#include "core/PostEndStage.h"
#include "core/ProfileKeys.h"
#include "platform/engine/Log.h"

OfertaUno::OfertaUno() {
  Bind<&OfertaUno::Tomar>("Tomar");
  Bind<&OfertaUno::Cerrar>("Cerrar");
}

void OfertaUno::Tomar() {
  if (IsDestroyed()) return;
  // It pays once: an offer still open on another panel after it was taken
  // closes without paying.
  if (kOfertaTomada.Get() == kSi) {
    tz::Debug::Log("OfertaUno: the offer was taken already");
  } else {
    kOfertaTomada.Set(kSi);
    MegaOferta(_cantidad);
  }
  Cerrar();
}

void OfertaUno::Cerrar() { engine().Destroy(gameObject()); }

void OfertaUno::Start() {
  _postEnd = gameObject()->GetComponentInParent<PostEndStage>();
  if (!_postEnd) tz::Debug::Log("OfertaUno: no PostEndStage among the offer's parents");
}

void OfertaUno::MegaOferta(int _cantidad) {
  // The credit goes onto the balance as stored now, and the panel's copy is
  // refreshed from it, so a payout that landed after the panel read the
  // balance (a rewarded-ad +200) is kept.
  CoinBank::Of(engine()).Earn(_cantidad);
  // Taken before the offer's first frame: look the panel up now.
  if (!_postEnd.IsSet()) _postEnd = gameObject()->GetComponentInParent<PostEndStage>();
  PostEndStage* panel = _postEnd.Get();
  if (!panel) {
    tz::Debug::Log("OfertaUno: no coin panel to show the new balance");
    return;
  }
  panel->ActualizarCoins();
}

/*
 * Turns saved counters into mission rows and pays the rewards. A row finds its parts in Awake,
 * then Start loads the stored state and ButtonUpdate picks one of three looks: claimed, ready or
 * still in progress. Readiness is worked out from the counters at that moment and is not stored;
 * the state written here is the claimed one. A claim button checks its row's state, pays, then has
 * the row close itself.
 */
#include "ads/Misiones.h"

#include <charconv>

#include "core/CoinBank.h"
#include "core/ProfileKeys.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/framework/ProgressManager.h"

using tz::Debug;

namespace {

// The shortest decimal form: 7 -> "7", 0.5 -> "0.5".
std::string Shortest(float v) {
  // to_chars writes no terminating zero, so the string is built from the range up to r.ptr.
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

// The stars of the level progress list, as a finished level records them;
// "totalStars" (written only when the level menu opens) without a list.
int EstrellasGanadas() {
  const tz::ProgressManager* pm = tz::ProgressManager::Instance.Get();
  if (!pm) return kTotalStars.Get();
  int n = 0;
  for (const auto& level : pm->Levels)
    for (bool star : level.CollectedStars) n += star ? 1 : 0;
  return n;
}

}  // namespace

const std::vector<MisionDef>& MisionesDelJuego() {
  // Built on the first call and kept for the whole run, so the returned reference stays valid. An
  // id is also the key its claimed state is saved under, so renumbering a mission would detach it
  // from existing saves.
  static const std::vector<MisionDef> misiones = {
      {1, "stars", 3, 0, "mision1"},   {2, "stars", 15, 1, "mision2"}, {3, "stars", 30, 2, "mision3"},
      {4, "ads", 1, 1, "mision4"},     {5, "ads", 10, 3, "mision5"},   {6, "dulces", 10, 1, "mision6"},
      {7, "share", 0, 3, "mision7"},
  };
  return misiones;
}

// --- MisionInfo ---

MisionInfo::MisionInfo() {
  Bind<&MisionInfo::ButtonUpdate>("ButtonUpdate");
  Bind<&MisionInfo::RewardClaimed>("RewardClaimed");
}

void MisionInfo::Awake() {
  tz::GameObject* o = gameObject();
  auto part = [o](const char* name) { return o->FindChild(name); };
  if (tz::GameObject* c = part("Counter"); c && !_counterText) _counterText = c->GetComponent<tz::Text>();
  if (tz::GameObject* f = part("Fill"); f && !_fillImage) _fillImage = f->GetComponent<tz::Image>();
  if (tz::GameObject* b = part("Claim")) {
    if (!_btnInteract) _btnInteract = b->GetComponent<tz::Button>();
    if (!_buttonClaim) _buttonClaim = b->GetComponent<tz::Image>();
  }
  // A Status child without a LocalizedText gets one here, so SetStatus has a target; a part that
  // is missing altogether leaves its reference empty and the setters skip it.
  if (tz::GameObject* s = part("Status"); s && !_statusText) {
    _statusText = s->GetComponent<tz::LocalizedText>();
    if (!_statusText) _statusText = s->AddComponent<tz::LocalizedText>();
  }
}

void MisionInfo::Start() {
  // The state is looked up by id, so _idMision has to be set before Start runs.
  _lockedstatus = kMisionEstado.Get(_idMision);
  ButtonUpdate();
}

void MisionInfo::ButtonUpdate() {
  if (_lockedstatus == kUnlocked) {
    ButtonUnlocked();
    return;
  }
  CheckTipoMision();
  // A state the game never writes is read as not yet done, so a damaged
  // value never shuts a mission for good.
  if (_lockedstatus == kClaim) ButtonReadyToClaim();
  else ButtonLocked();
}

void MisionInfo::CheckTipoMision() {
  if (_tipoDesafio == "ads") _cantidadActual = static_cast<float>(kTotalAds.Get());
  else if (_tipoDesafio == "stars") _cantidadActual = static_cast<float>(EstrellasGanadas());
  else if (_tipoDesafio == "dulces") _cantidadActual = static_cast<float>(kTotalCandy.Get());
  else if (_tipoDesafio == "share") _cantidadActual = 0;
}

void MisionInfo::ButtonLocked() {
  // The share mission has target 0 and progress 0, so the comparison at the end would make it
  // ready at once; returning early keeps its own label instead.
  if (_tipoDesafio == "share") {
    SetStatus("comparte");
    SetClaimSprite(1);
    return;
  }
  SetStatus("bloqueado");
  // 3 of 15 stars fills 0.2 of the bar; a target of 0 counts as full, which avoids a division by
  // zero.
  if (tz::Image* f = _fillImage.Get())
    f->SetFillAmount(_cantidadRequerida > 0 ? _cantidadActual / _cantidadRequerida : 1.0f);
  if (tz::Text* t = _counterText.Get()) t->text = Shortest(_cantidadActual) + "/" + Shortest(_cantidadRequerida);
  // Reaching the target overrides the look just set: label, fill and sprite become the ready ones,
  // while _lockedstatus stays as loaded.
  if (_cantidadActual >= _cantidadRequerida) ButtonReadyToClaim();
}

void MisionInfo::ButtonReadyToClaim() {
  SetStatus("claim");
  if (tz::Image* f = _fillImage.Get()) f->SetFillAmount(1);
  if (tz::Button* b = _btnInteract.Get()) b->interactable = true;
  SetClaimSprite(1);
}

void MisionInfo::ButtonUnlocked() {
  SetStatus("nada");
  if (tz::Button* b = _btnInteract.Get()) b->interactable = false;
  if (tz::Image* f = _fillImage.Get()) f->SetFillAmount(1);
  SetClaimSprite(2);
}

void MisionInfo::RewardClaimed() {
  _lockedstatus = kUnlocked;
  kMisionEstado.Set(_idMision, kUnlocked);
  tz::PlayerPrefs::CommitSoon();  // a claimed mission never pays again, even after a kill
  ButtonUnlocked();
}

void MisionInfo::SetStatus(const char* key) {
  if (tz::LocalizedText* s = _statusText.Get()) s->SetKey(key);
}

void MisionInfo::SetClaimSprite(size_t index) {
  if (tz::Image* i = _buttonClaim.Get(); i && index < _buttonsSprite.size()) i->sprite = _buttonsSprite[index];
}

// --- MisionButton ---

MisionButton::MisionButton() {
  Bind<&MisionButton::Compartir>("Compartir");
  Bind<&MisionButton::Reclamar>("Reclamar");
}

void MisionButton::Awake() {
  if (!_misionInfo) _misionInfo = gameObject()->GetComponentInParent<MisionInfo>();
}

void MisionButton::GetReward(int idReward) {
  MisionInfo* info = _misionInfo.Get();
  // RewardClaimed sets this state in the row, so a second press in the same session stops here
  // before anything is paid.
  if (info && info->_lockedstatus == kUnlocked) {
    Debug::Log("MisionButton: mission " + std::to_string(info->_idMision) + " is already claimed");
    return;
  }
  switch (idReward) {
    case 0: GanarMonedas(20); break;
    case 1: GanarMonedas(50); break;
    case 2:
      kHatEstado.Set(4, kUnlocked);
      tz::PlayerPrefs::CommitSoon();
      break;
    case 3: GanarMonedas(100); break;
    default: break;
  }
  if (info) info->RewardClaimed();
  else Debug::Log("MisionButton: no mission row to close");
}

void MisionButton::GanarMonedas(int bonoCoins) { CoinBank::Of(engine()).Earn(bonoCoins); }

void MisionButton::Compartir() { GetReward(3); }

void MisionButton::Reclamar() {
  if (_compartir) Compartir();
  else GetReward(_idReward);
}

/*
 * Coordinates a level run: it keeps the counters and experience shown on the HUD and carries out
 * the end of the run, the revive and the game over. Personaje's signals feed the HUD through
 * SeguirPersonaje, while panels, lives, music and ads are reached by emitting GameSignals. A
 * revive takes two steps: RevivirOption holds the character still, then Resurrection schedules
 * ResTerminado, which releases it. Collaborators that are absent are mostly logged and skipped, so
 * the remaining steps still run.
 */
#include "core/TheManager.h"

#include <charconv>
#include <cmath>

#include "core/CoinBank.h"
#include "core/GameSignals.h"
#include "core/Personaje.h"
#include "core/PhysicsLayers.h"
#include "core/ProfileKeys.h"
#include "platform/engine/Log.h"
#include "platform/framework/Character.h"
#include "platform/framework/CharacterHandleWeapon.h"
#include "platform/framework/Health.h"
#include "platform/framework/LevelManager.h"
#include "platform/framework/LivesManager.h"

using tz::Debug;


namespace {
// ResTerminado puts the character back on this layer, whichever one it was on before the offer.
constexpr int kPlayerLayer = tazu::kLayerPlayer;  // the character's normal physics layer
constexpr int kReviveLayer = tazu::kLayerFrozen;  // the character's layer while the revive is offered
}  // namespace

namespace hud {

std::string FormatFloat(float value) {
  // Handled apart so that these values read as words of the HUD's choosing.
  if (!std::isfinite(value)) return std::isnan(value) ? "NaN" : (value > 0 ? "Infinity" : "-Infinity");
  // Plain digits are used only below 1e15 in size, which keeps the text short enough for this
  // buffer; 1e20 is written as "1e+20".
  char buf[64];
  // Shortest text that reads back as the same float: 30 -> "30", 12.5 -> "12.5".
  auto fmt = std::fabs(value) < 1e15f ? std::chars_format::fixed : std::chars_format::scientific;
  auto res = std::to_chars(buf, buf + sizeof buf, value, fmt);
  if (res.ec != std::errc()) return "0";
  std::string s(buf, res.ptr);
  // Negative zero would otherwise show its sign.
  if (s == "-0") s = "0";
  return s;
}

std::string Contador(int got, int required) { return std::to_string(got) + "/" + std::to_string(required); }
std::string Vida(int actual, int maximo) { return std::to_string(actual) + "/" + std::to_string(maximo); }
// 12.5 of 100 reads "12.5 / 100", with spaces that the counters above do not have.
std::string Experiencia(float actual, int necesaria) { return FormatFloat(actual) + " / " + std::to_string(necesaria); }
std::string Nivel(int nivel) { return "Lv " + std::to_string(nivel); }

}  // namespace hud

TheManager::TheManager() {
  // These two names are also the texts passed to Invoke in MostrarReward and Resurrection, so both
  // places must change together.
  Bind<&TheManager::VioAnuncio>("VioAnuncio");
  Bind<&TheManager::ResTerminado>("ResTerminado");
  // Operations the scenes bind to buttons and events.
  Bind<&TheManager::DisableUi>("DisableUi");
  Bind<&TheManager::RevivirOption>("RevivirOption");
  Bind<&TheManager::Resurrection>("Resurrection");
  Bind<&TheManager::Perdiste>("Perdiste");
  Bind<&TheManager::MostrarFinal>("MostrarFinal");
  Bind<&TheManager::MostrarComprasPanel>("MostrarComprasPanel");
  Bind<&TheManager::JugarSiguienteNivel>("JugarSiguienteNivel");
  Bind<&TheManager::IrAlNivel>("IrAlNivel");
  Bind<&TheManager::MostrarReward>("MostrarReward");
  Bind<&TheManager::FadeOutScene>("FadeOutScene");
  Bind<&TheManager::FadeInScene>("FadeInScene");
  Bind<&TheManager::ActualizarTextos>("ActualizarTextos");
  Bind<&TheManager::HpData>("HpData");
  Bind<&TheManager::SubirBarra>("SubirBarra");
}

void TheManager::Awake() { _instance = this; }

void TheManager::OnDestroy() {
  // Only the registered manager clears the pointer; one destroyed after a newer one woke up leaves
  // the newer one in place.
  if (_instance.Get() == this) _instance = nullptr;
}

void TheManager::Start() {
  FadeOutScene();
  GameSignals& s = engine().Get<GameSignals>();
  s.colocarTema.Emit(_idMusica);
  s.ocultarBanner.Emit();
}

void TheManager::Update() {
  SetLabel(_coinCounterText, std::to_string(_coins), "coin counter");
  if (engine().input().GetKeyDown("P")) engine().Get<GameSignals>().mostrarAdPorCofre.Emit();
}

// Connects the HUD to one character. The handlers copy what the signals carry into this object's
// fields, and the labels are drawn from those copies.
void TheManager::SeguirPersonaje(Personaje& p) {
  p.onExpNecesaria.Connect(this, [this](int necesaria, float actual) {
    _expNecesaria = necesaria;
    _expActual = actual;
    GetExpData();
  });
  // SatAdd stops at the integer limit instead of overflowing.
  p.onMobContado.Connect(this, [this] { _mobsObtenidos = SatAdd(_mobsObtenidos, 1); });
  p.onExpGanada.Connect(this, [this](float total) { GanarExperiencia(total); });
  p.onNuevoNivel.Connect(this, [this](int nivel, int necesaria) {
    if (tz::Text* lv = _lvText.Get()) lv->text = hud::Nivel(nivel);
    _expNecesaria = necesaria;
    ActualizarTextoExp();
  });
  // The starting health is taken as both current and maximum, so 5 shows as "5/5".
  p.onVidaInicial.Connect(this, [this](int vida) {
    _actualHp = vida;
    _maxHp = vida;
    HpData();
  });
}

// --- HUD ---

void TheManager::SetLabel(const tz::Ref<tz::Text>& label, const std::string& text, const char* what) {
  if (tz::Text* t = label.Get()) {
    t->text = text;
    return;
  }
  // One line per missing label: the coin counter is written every frame.
  unsigned bit = 0;
  // Each known label has its own bit in `_missingLogged`. A name not listed here keeps bit 0, so
  // it would be logged at every call; give a new label its own power of two.
  const std::string_view w = what;
  if (w == "coin counter") bit = 1;
  else if (w == "chest counter") bit = 2;
  else if (w == "kill counter") bit = 4;
  else if (w == "health label") bit = 8;
  else if (w == "experience text") bit = 16;
  else if (w == "level label") bit = 32;
  if (_missingLogged & bit) return;
  _missingLogged |= bit;
  Debug::Log(std::string("TheManager: no ") + what + " set");
}

float TheManager::BarFill() const {
  if (_expNecesaria <= 0) return 0;  // no requirement known yet: an empty bar
  // 30 of 120 gives 0.25. The result is not limited to 1: the callers draw it before they test for
  // a level-up.
  return _expActual / static_cast<float>(_expNecesaria);
}

void TheManager::SetFill(float fill) {
  if (tz::Image* bar = _barra.Get()) bar->SetFillAmount(fill);
}

void TheManager::ActualizarTextoExp() {
  SetLabel(_expText, hud::Experiencia(_expActual, _expNecesaria), "experience text");
}

void TheManager::GetExpData() {
  ActualizarTextoExp();
  SetFill(BarFill());
  // A stored level below 1 is played as level 1 (see Personaje), so shown as 1.
  const int nivel = kNivelActual.Get();
  SetLabel(_lvText, hud::Nivel(nivel < 1 ? 1 : nivel), "level label");
  // Adding 0 redraws the chest counter without changing it.
  ActualizarCofres(0);
  if (Personaje* p = Personaje::_instance.Get()) {
    // Must follow ActualizarTextoExp above, because it replaces the numbers with the maximum-level
    // text.
    if (p->_nivelActual >= p->_maximoNivel) SetLabel(_expText, hud::kMaxLevel, "experience text");
  } else {
    Debug::Log("TheManager: no Personaje in the level");
  }
}

void TheManager::ActualizarCofres(int _cantidad) {
  _cofresObtenidos = SatAdd(_cofresObtenidos, _cantidad);
  SetLabel(_cofreCounterText, hud::Contador(_cofresObtenidos, _cofresRequeridos), "chest counter");
}

void TheManager::HpData() { SetLabel(_hpText, hud::Vida(_actualHp, _maxHp), "health label"); }

void TheManager::ActualizarTextos() {
  SetLabel(_coinCounterText, std::to_string(_coins), "coin counter");
  SetLabel(_cofreCounterText, hud::Contador(_cofresObtenidos, _cofresRequeridos), "chest counter");
  SetLabel(_mobsCounterText, std::to_string(_mobsObtenidos), "kill counter");
}

// --- Experience ---

void TheManager::GanarExperiencia(float _experiencia) {
  // The argument is the character's running total, added to the bar's value.
  _expActual += _experiencia;
  SetFill(BarFill());
  ActualizarTextoExp();
  // Strictly greater: a bar exactly full waits for the next kill. What exceeds
  // the requirement is dropped.
  if (_expActual > static_cast<float>(_expNecesaria)) {
    SetFill(0);
    _expActual = 0;
    if (Personaje* p = Personaje::_instance.Get()) {
      // The character's total is zeroed as well; since that total is what arrives here, the old
      // amount would otherwise be added again at the next kill.
      p->_expActual = 0;
      p->SubirNivel();
    } else {
      Debug::Log("TheManager: no Personaje to level up");
    }
  }
  // Stored last, so a level-up saves 0 and not the total that caused it.
  kExpActual.SetTruncated(_expActual);
}

// Adds experience and, unlike GanarExperiencia, carries the excess over. With 90 held and 100
// required, 35.5 more makes 125.5, which is cut to 125 and leaves 25. One call raises at most one
// level: 340 would leave 240.
void TheManager::SubirExp(float _exp) {
  _expActual += _exp;
  SetFill(BarFill());
  ActualizarTextoExp();
  if (_expActual > static_cast<float>(_expNecesaria)) {
    SetFill(0);
    _expActual = static_cast<float>(SatAdd(TruncateToInt(_expActual), -_expNecesaria));
    // The stored level never goes above the cap: at the cap it is left alone.
    Personaje* p = Personaje::_instance.Get();
    // The character's own cap wins; the stored one serves only when no character is present.
    const int cap = p ? p->_maximoNivel : kNivelMaximo.Get();
    const int stored = kNivelActual.Get();
    // With a cap of 10, a stored 9 becomes 10 and a stored 10 stays.
    const int nuevo = stored < cap ? stored + 1 : stored;
    kNivelActual.Set(nuevo);
    tz::PlayerPrefs::CommitSoon();
    SetLabel(_lvText, hud::Nivel(nuevo), "level label");
    if (p) p->SubirNivel();
    else Debug::Log("TheManager: no Personaje to level up");
  }
  kExpActual.SetTruncated(_expActual);
  // Drawn again because the text written above still showed the sum before the subtraction.
  ActualizarTextoExp();
}

void TheManager::SubirBarra() {
  _expActual += 27;
  SetFill(BarFill());
  // Here a bar exactly full already rolls over, where the other two methods need more than full.
  // 80 of 100 plus 27 makes 107, which leaves 7 against a new requirement of 200. Neither the
  // stored experience nor the level changes.
  if (_expActual >= static_cast<float>(_expNecesaria)) {
    _expActual = static_cast<float>(SatAdd(TruncateToInt(_expActual), -_expNecesaria));
    _expNecesaria = 200;
  }
}

// --- Run end ---

void TheManager::SetUiActive(bool active) {
  for (size_t i = 0; i < _uiDisable.size(); ++i) {
    // An empty entry is logged by its index and the rest are still switched.
    if (tz::GameObject* o = _uiDisable[i].Get()) o->SetActive(active);
    else Debug::Log("TheManager: _uiDisable entry " + std::to_string(i) + " is missing");
  }
}

void TheManager::EnableUi() { SetUiActive(true); }

void TheManager::DisableUi() {
  SetUiActive(false);
  // Each call pays `_coins` into the bank again, so this is meant to run once per run;
  // TerminoNivel switches its area off right after calling it.
  CoinBank::Of(engine()).Earn(_coins);
  if (Personaje* p = Personaje::_instance.Get()) p->DetenerPersonaje();
  else Debug::Log("TheManager: no Personaje to stop");
  MostrarFinal();
  GameSignals& s = engine().Get<GameSignals>();
  // The stop comes before the effect, so it applies to what was already playing.
  s.detenerTodo.Emit();
  s.playSfx.Emit(0);
}

namespace {
tz::GameObject* PersonajeObject() {
  Personaje* p = Personaje::_instance.Get();
  if (!p) {
    Debug::Log("TheManager: no Personaje in the level");
    return nullptr;
  }
  return p->gameObject();
}
// Silent when there is no Personaje, because both callers run PersonajeObject first and that has
// logged it. The character's own reference is preferred over a search of its object.
tz::Health* PersonajeHealth() {
  Personaje* p = Personaje::_instance.Get();
  if (!p) return nullptr;
  if (tz::Health* h = p->_health.Get()) return h;
  if (tz::Health* h = p->gameObject()->GetComponent<tz::Health>()) return h;
  Debug::Log("TheManager: the character has no Health");
  return nullptr;
}
tz::Character* PersonajeCharacter(tz::GameObject* obj) {
  // A null object was already logged by PersonajeObject.
  if (!obj) return nullptr;
  tz::Character* c = obj->GetComponent<tz::Character>();
  if (!c) Debug::Log("TheManager: the character has no Character");
  return c;
}
}  // namespace

// Holds the character while the offer is open: invulnerable, on the revive layer and frozen.
// ResTerminado undoes all three, so a new restriction added here needs its release there.
void TheManager::RevivirOption() {
  SetUiActive(false);
  // The condition itself sends the signal, and only when `_endStage` is set; a result of 0 is
  // treated as nobody having answered.
  if (!_endStage || engine().Get<GameSignals>().mostrarRevivirPanel.Emit(_endStage.Get()) == 0)
    Debug::Log("TheManager: no EndStage to show the revive panel");
  tz::GameObject* obj = PersonajeObject();
  if (tz::Health* h = PersonajeHealth()) h->Invulnerable = true;
  if (obj) obj->SetLayer(kReviveLayer);
  if (tz::Character* c = PersonajeCharacter(obj)) c->Freeze();
}

void TheManager::Resurrection() {
  if (tz::LivesManager* lives = tz::LivesManager::Instance.Get()) lives->AddLives(1);
  else Debug::Log("TheManager: no LivesManager to give a life");
  EnableUi();
  if (!_levelExtend || engine().Get<GameSignals>().reducirIntentos.Emit(_levelExtend.Get()) == 0)
    Debug::Log("TheManager: no MyNewLevelManager to use up the revive");
  // The character stays frozen and invulnerable for this half second, although the HUD is already
  // back.
  Invoke("ResTerminado", 0.5f);
}

void TheManager::ResTerminado() {
  Personaje* p = Personaje::_instance.Get();
  // Done while the character is still invulnerable, so no hit can land before its health is set up
  // again.
  if (p) p->SetearVidaInicial();
  tz::GameObject* obj = PersonajeObject();
  if (tz::Health* h = PersonajeHealth()) h->Invulnerable = false;
  tz::Character* c = PersonajeCharacter(obj);
  if (c) {
    c->UnFreeze();
    tz::LevelManager* lm = tz::LevelManager::Instance.Get();
    // Without a level manager or checkpoint only the respawn is skipped; the character is released
    // where it stands.
    tz::CheckPoint* cp = lm ? lm->CurrentCheckPoint.Get() : nullptr;
    if (cp) c->RespawnAt(cp->gameObject()->position(), cp->FacingDirection);
    else Debug::Log("TheManager: no current checkpoint to respawn at");
  }
  if (obj) {
    // Outside the Character branch, so an object without that component still leaves the revive
    // layer.
    obj->SetLayer(kPlayerLayer);
    if (auto* w = obj->GetComponent<tz::CharacterHandleWeapon>()) w->ResetAbility();
    else Debug::Log("TheManager: the character has no weapon handler");
  }
}

void TheManager::Perdiste() {
  tz::LevelManager* lm = tz::LevelManager::Instance.Get();
  // Set before the signal below, so its listeners find the checkpoint already in place.
  if (lm && _checkPoint) lm->SetCurrentCheckpoint(_checkPoint.Get());
  else Debug::Log("TheManager: no level manager or checkpoint for the game over");
  if (!_levelExtend || engine().Get<GameSignals>().finDeJuego.Emit(_levelExtend.Get()) == 0)
    Debug::Log("TheManager: no MyNewLevelManager for the game over");
}

void TheManager::MostrarFinal() {
  if (!_endStage || engine().Get<GameSignals>().mostrarPostEnd.Emit(_endStage.Get()) == 0)
    Debug::Log("TheManager: no EndStage to show the end panel");
}

void TheManager::MostrarComprasPanel() {
  if (!_endStage || engine().Get<GameSignals>().mostrarCompraPanel.Emit(_endStage.Get()) == 0)
    Debug::Log("TheManager: no EndStage to show the shop panel");
}

void TheManager::JugarSiguienteNivel() {
  if (tz::LevelSelector* sel = _levelSel.Get()) {
    // The selector keeps this name, so a later IrAlNivel goes to the same scene.
    sel->LevelName = _sceneSiguiente;
    sel->GoToLevel();
  } else {
    Debug::Log("TheManager: no level selector");
  }
}

void TheManager::IrAlNivel() {
  if (tz::LevelSelector* sel = _levelSel.Get()) sel->GoToLevel();
  else Debug::Log("TheManager: no level selector");
}

void TheManager::MostrarReward() { Invoke("VioAnuncio", 2); }

void TheManager::VioAnuncio() { SetLabel(_coinCounterText, std::to_string(_coins) + " + 200", "coin counter"); }

void TheManager::FadeOutScene() {
  if (tz::Fader* f = _fader.Get()) f->TriggerFadeOut1s();
  else Debug::Log("TheManager: no fader");
  // Counted on every call, with or without a fader. Start makes one such call per level, so
  // calling this again from a scene event adds another play.
  kTimesPlayed.Add(1);
}

void TheManager::FadeInScene() {
  if (tz::Fader* f = _fader.Get()) f->TriggerFadeIn1s();
  else Debug::Log("TheManager: no fader");
}

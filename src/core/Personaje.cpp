/*
 * Carries the character's level, experience and skills from the saved profile into the level, and
 * reports changes through signals instead of touching the HUD. Awake publishes the instance and
 * fixes level and bonus damage; Start then loads experience and cap, builds the table, announces
 * the need and applies the skills. During play, ObtuvoExperiencia sends out the running total and
 * SubirNivel moves the level on. Missing ability references are logged and skipped, so one unset
 * reference does not stop the rest.
 */
#include "core/Personaje.h"

#include <string>

#include "core/ProfileKeys.h"
#include "platform/engine/Log.h"
#include "platform/framework/LivesManager.h"

using tz::Debug;


namespace {
constexpr float kWalkSpeedBase = 6.0f;
constexpr float kExpGrowth = 0.33f;  // each level needs 33 % more, truncated
}  // namespace

Personaje::Personaje() {
  Bind<&Personaje::DisablePersonaje>("DisablePersonaje");
  // Operations the scenes bind to events.
  Bind<&Personaje::AprenderWallClimb>("AprenderWallClimb");
  Bind<&Personaje::CheckVidas>("CheckVidas");
  Bind<&Personaje::GuardarDatosExp>("GuardarDatosExp");
  Bind<&Personaje::SetearVidaInicial>("SetearVidaInicial");
}

void Personaje::Awake() {
  _instance = this;
  _nivelActual = kNivelActual.Get();
  if (_nivelActual < 1) {
    Debug::Log("Personaje: stored level " + std::to_string(_nivelActual) + " is below 1, playing level 1");
    _nivelActual = 1;
  }
  // The bonus is not stored but derived from the level: level 4 gives 8. SubirNivel adds 2 per
  // level to keep the same relation.
  _bonusDamage = SatMul(2, _nivelActual);
}

void Personaje::OnDestroy() {
  // Cleared only while it still points here, so a character that has since taken over the instance
  // in its own Awake stays registered.
  if (_instance.Get() == this) _instance = nullptr;
}

void Personaje::Start() {
  // Experience and cap must be loaded before ExperienciaPorNivel, which emits the first and checks
  // the table length against the second.
  _expActual = static_cast<float>(kExpActual.Get());
  _maximoNivel = kNivelMaximo.Get();
  ExperienciaPorNivel();
}

// From entry 1 = 100 the next entries are 133, 176 (133 + 43) and 234 (176 + 58). Truncation means
// an entry of 3 or less adds 0 and repeats itself, so growth needs at least 4 in entry 1.
void Personaje::ConstruirTabla(std::vector<int>& table) {
  for (size_t n = 2; n < table.size(); ++n) {
    const int prev = table[n - 1];
    // Single-precision product, truncated toward zero (not rounded).
    table[n] = SatAdd(prev, TruncateToInt(static_cast<float>(prev) * kExpGrowth));
  }
}

int Personaje::ExpParaNivel(int nivel) const {
  if (_expPorNivel.empty()) return 0;
  const int last = static_cast<int>(_expPorNivel.size()) - 1;
  // The lower clamp comes first and the upper one last. With 11 entries, level 0 reads entry 1 and
  // level 12 reads entry 10; with a single entry, the upper clamp brings the index back to 0.
  int i = nivel < 1 ? 1 : nivel;
  if (i > last) i = last;
  return _expPorNivel[static_cast<size_t>(i)];
}

void Personaje::ExperienciaPorNivel() {
  ConstruirTabla(_expPorNivel);
  // A table shorter than cap + 1 cannot serve every level: the last entry
  // stands in for the levels past its end.
  const long needed = static_cast<long>(_maximoNivel) + 1;
  if (_expPorNivel.empty()) {
    Debug::Log("Personaje: the experience table is empty, experience needed is 0");
  } else if (static_cast<long>(_expPorNivel.size()) < needed) {
    Debug::Log("Personaje: the experience table has " + std::to_string(_expPorNivel.size()) +
               " entries, the level cap " + std::to_string(_maximoNivel) + " needs " + std::to_string(needed) +
               "; the last entry serves the levels above");
  }
  const int necesaria = ExpParaNivel(_nivelActual);
  Debug::Log("exp necesaria: " + std::to_string(necesaria));
  if (onExpNecesaria.Emit(necesaria, _expActual) == 0) Debug::Log("Personaje: no TheManager in the level");
  GetSkills();
}

void Personaje::GetSkills() {
  if (auto* mov = _charMov.Get()) {
    // A stored windwalk of 2 gives a walk speed of 8.
    mov->WalkSpeed = kWalkSpeedBase + static_cast<float>(kWindwalk.Get());
    mov->ResetHorizontalSpeed();
  } else {
    Debug::Log("Personaje: no horizontal movement ability set");
  }
  if (auto* jump = _charJump.Get()) {
    int jumps = kJumpmastery.Get();
    if (jumps < 0) {
      Debug::Log("Personaje: stored jumpmastery " + std::to_string(jumps) + " is negative, using 0");
      jumps = 0;
    }
    jump->NumberOfJumps = jumps;
    jump->ResetNumberOfJumps();
  } else {
    Debug::Log("Personaje: no jump ability set");
  }
  // Only a stored 0 switches the ability off here; with another value its permission is left as it
  // was. AprenderWallClimb stores 1 and permits it at once.
  if (kWallclimb.Get() == 0) {
    if (auto* wall = _charWall.Get()) wall->PermitAbility(false);
    else Debug::Log("Personaje: no wall-cling ability set");
  }
}

void Personaje::ObtuvoExperiencia(float _expObtenida) {
  // Emitted before the cap test, so kills still count for a character at the maximum level.
  if (onMobContado.Emit() == 0) Debug::Log("Personaje: no TheManager to count the kill");
  if (_nivelActual < _maximoNivel) {
    _expActual += _expObtenida;
    // The running total, not the kill's amount, goes to the bar.
    onExpGanada.Emit(_expActual);
  }
}

void Personaje::SubirNivel() {
  if (_nivelActual >= _maximoNivel) return;
  _nivelActual += 1;
  // The level is written as soon as it is gained, whereas experience is written only by
  // GuardarDatosExp.
  kNivelActual.Set(_nivelActual);
  Debug::Log("Level up");
  if (auto* feed = _levelUpFeed.Get()) feed->PlayFeedbacks();
  if (onSubioNivel.Emit() == 0) Debug::Log("Personaje: no Clothes to raise the health");
  _bonusDamage = SatAdd(_bonusDamage, 2);
  onNuevoNivel.Emit(_nivelActual, ExpParaNivel(_nivelActual));
}

void Personaje::SetearVidaInicial() {
  if (auto* h = _health.Get()) {
    // All three values are set together so that the character starts with full health at the new
    // maximum.
    h->InitialHealth = _vida;
    h->MaximumHealth = _vida;
    h->CurrentHealth = _vida;
  } else {
    Debug::Log("Personaje: no Health set");
  }
  onVidaInicial.Emit(_vida);
}

void Personaje::GuardarDatosExp() { kExpActual.SetTruncated(_expActual); }

void Personaje::DetenerPersonaje() {
  // Movement and damage are blocked right away, while the object stays active for the 0.2 delay.
  // The delayed call finds DisablePersonaje by the name bound in the constructor.
  if (auto* mov = _charMov.Get()) mov->MovementForbidden = true;
  else Debug::Log("Personaje: no horizontal movement ability set");
  if (auto* h = _health.Get()) h->Invulnerable = true;
  else Debug::Log("Personaje: no Health set");
  Invoke("DisablePersonaje", 0.2f);
}

void Personaje::DisablePersonaje() { gameObject()->SetActive(false); }

void Personaje::AprenderWallClimb() {
  kWallclimb.Set(1);
  tz::PlayerPrefs::CommitSoon();
  if (auto* wall = _charWall.Get()) wall->PermitAbility(true);
  else Debug::Log("Personaje: no wall-cling ability set");
}

void Personaje::CheckVidas() {
  // The marker goes one unit above the character's current position.
  if (tz::GameObject* last = _lastPosition.Get()) last->SetPosition(gameObject()->position() + tz::Vec3{0, 1, 0});
  else Debug::Log("Personaje: no _lastPosition set");
  if (tz::LivesManager* lives = tz::LivesManager::Instance.Get()) {
    if (lives->CurrentLives <= 1) Debug::Log("revivir");
  } else {
    Debug::Log("Personaje: no LivesManager");
  }
}

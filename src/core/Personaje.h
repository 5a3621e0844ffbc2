#pragma once
// The player character's level and experience: loads them from the saved
// profile, builds the experience table, counts kills, levels up when the run
// manager reports a full bar, grants the level's bonus damage, and applies the
// learnt skills (walk speed, jumps, wall clinging) to the framework abilities.
// Also restores health after a revive and stops the character at the finish.
// What the run's HUD shows of it goes out on its signals, which the level's
// run manager follows (TheManager::SeguirPersonaje).
//
// Saved levels out of range: a stored level below 1 is played as level 1 (with
// a log line; nothing is written back). A level above the cap is kept as it is
// (at or above the cap no experience is gained and no level-up happens);
// experience-table lookups clamp the level to the table, so they never read
// outside it.
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/EngineRef.h"
#include "platform/engine/Signal.h"
#include "platform/framework/CharacterHorizontalMovement.h"
#include "platform/framework/CharacterJump.h"
#include "platform/framework/CharacterWallClinging.h"
#include "platform/framework/Health.h"
#include "platform/fx/FeedbackPlayer.h"


class Personaje : public tz::Component {
 public:
  static inline tz::EngineRef<Personaje> _instance;

  int _nivelActual = 1;
  int _maximoNivel = 10;
  float _expActual = 0;
  // Entry n: experience needed at level n. The scene gives the length and
  // entries 0 and 1; ExperienciaPorNivel fills the rest from entry 1.
  std::vector<int> _expPorNivel;
  int _bonusDamage = 0;
  int _vida = 0;

  tz::Ref<tz::Health> _health;
  tz::Ref<tz::CharacterHorizontalMovement> _charMov;
  tz::Ref<tz::CharacterJump> _charJump;
  tz::Ref<tz::CharacterWallClinging> _charWall;
  // Raised on every level up (the clothes raise the health).
  tz::Signal<> onSubioNivel;
  // For the run manager: the experience table is built (needed at this level,
  // had so far); a kill is counted; experience grew (the running total); a
  // level up (the new level, the experience it needs); the starting health.
  tz::Signal<int /*necesaria*/, float /*actual*/> onExpNecesaria;
  tz::Signal<> onMobContado;
  tz::Signal<float /*total*/> onExpGanada;
  tz::Signal<int /*nivel*/, int /*necesaria*/> onNuevoNivel;
  tz::Signal<int /*vida*/> onVidaInicial;
  tz::Ref<tz::FeedbackPlayer> _levelUpFeed;
  tz::Ref<tz::GameObject> _lastPosition;

  Personaje();
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void ExperienciaPorNivel();
  void GetSkills();
  void ObtuvoExperiencia(float _expObtenida);
  void SubirNivel();
  void SetearVidaInicial();
  void GuardarDatosExp();
  void DetenerPersonaje();
  void DisablePersonaje();
  void AprenderWallClimb();
  void CheckVidas();
  void Testeo() {}

  // Table entry for a level, the level clamped into the table (0 for an empty
  // table). Never reads outside `_expPorNivel`.
  int ExpParaNivel(int nivel) const;
  // Fills entries 2.. of `table` from entry 1: e[n] = e[n-1] + trunc(e[n-1] * 0.33f).
  static void ConstruirTabla(std::vector<int>& table);
};

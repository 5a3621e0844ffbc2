#pragma once
// The boss fight: the zone that spawns the boss (or its exit portal once it
// has been beaten), the wake-up area, the boss itself, a removable scene
// object reachable while the fight runs, and the boss doors.
//
// Saved state per boss id: kBossEstado ("Boss" + id), "alive" when absent,
// "defeated" once beaten; any value other than "alive" counts as defeated.
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/EngineRef.h"
#include "platform/framework/Health.h"
#include "platform/fx/FeedbackPlayer.h"

// On a player contact spawns the boss (alive) or the portal (defeated) at the
// anchor `_padre`, as its child; a boss also activates the wake-up area. Then
// it deactivates `_activador` (the zone itself fires again on every entry
// unless `_activador` is the zone's own object).
class ZonaBoss : public tz::Component {
 public:
  int _ppId = 0;
  tz::Prefab _boss;
  tz::Prefab _portal;
  tz::Ref<tz::GameObject> _padre;
  tz::Ref<tz::GameObject> _activador;
  tz::Ref<tz::GameObject> _despiertaJefe;
  std::string _tipo;  // kept for the scenes, not read

  void OnTriggerEnter2D(tz::Collider2D* other) override;
};

// On a player contact wakes the current boss and switches itself off.
class DespiertaJefe : public tz::Component {
 public:
  void OnTriggerEnter2D(tz::Collider2D* other) override;
};

class BossCode : public tz::Component {
 public:
  static constexpr int kBossTheme = 2;       // the music player's boss theme
  static constexpr int kFinalBossTheme = 5;  // the final boss's own theme
  static constexpr const char* kHealthBarPrefix = "HealthBar|Jefe";

  // The last boss created.
  static inline tz::EngineRef<BossCode> _instance;

  int _bossId = 0;
  tz::Prefab _portal;
  tz::Ref<tz::GameObject> _padre;  // set on start to the boss object's parent
  tz::Ref<tz::FeedbackPlayer> _wakeFeed;
  tz::Ref<tz::Health> _health;
  int _tema = kBossTheme;  // theme PlayBossMusic switches to

  BossCode();
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void DespertarBoss();
  // Boss music `_tema` (when a music player is there), then the boss can be hurt.
  void PlayBossMusic();
  // Portal, saved defeat, health bar removed; the boss itself stays.
  void BossDerrotado();
  // Removes the health bar (when found) and the boss.
  void DestruyeBoss();

  // "HealthBar|Jefe" + id: the name of a boss's health-bar object.
  static std::string HealthBarName(int bossId);

 private:
  void DestruyeBarra();
  void PlayWakeFeed();
};

// A scene object removed when the fight ends; the last started is `_instance`.
class BossGlobal : public tz::Component {
 public:
  static inline tz::EngineRef<BossGlobal> _instance;

  BossGlobal();
  void Start() override;
  void OnDestroy() override;
  void DestruyeBoss();
};

// A boss door: a player contact runs the door's tween "arriba" and shows the
// closed door ("open"), or runs "abajo", hides the closed door and activates
// `_activador` (any other value).
class PuertaJefe : public tz::Component {
 public:
  static constexpr const char* kOpen = "open";
  static constexpr const char* kTweenArriba = "arriba";
  static constexpr const char* kTweenAbajo = "abajo";

  std::string _openOrClose = kOpen;
  tz::Ref<tz::GameObject> _dgAnim;  // holder of the door's TweenAnimation components
  tz::Ref<tz::GameObject> _puertaCerrada;
  tz::Ref<tz::GameObject> _activador;

  void OnTriggerEnter2D(tz::Collider2D* other) override;
};

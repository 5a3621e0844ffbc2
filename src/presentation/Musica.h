#pragma once
// The game's one music player. The first player created registers itself and
// survives scene loads, so a theme keeps playing across scenes; a player that
// comes later with another scene removes its own object at once. Themes are
// looping audio sources picked by number, sound effects feedback players
// picked by number. Callers reach it through `_instance` (or GameSignals).
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/EngineRef.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Ui.h"
#include "platform/fx/FeedbackPlayer.h"

class Musica : public tz::Component {
 public:
  static inline tz::EngineRef<Musica> _instance;

  std::vector<tz::Ref<tz::AudioSource>> _temas;   // themes, numbered from 0 (scene)
  std::vector<tz::Ref<tz::FeedbackPlayer>> _sfx;  // effects, numbered from 0 (scene)

  void Awake() override;
  void OnDestroy() override;

  // Stops every theme in list order, then plays theme `_id` from its
  // beginning (restarting it when it was already playing). A number outside
  // the list plays nothing and logs a line.
  void ColocarTema(int _id);
  // Stops every theme.
  void DetenerTodo();
  // Plays effect `_id`; a number outside the list plays nothing and logs a line.
  void PlaySfx(int _id);
  void BossMusic() { ColocarTema(2); }
};

// Silences every theme of the registered player when its scene starts.
class StopMusica : public tz::Component {
 public:
  void Start() override;
};

// Clip names of the themes and effects, in number order.
inline constexpr const char* kThemeClips[] = {"theme_menu", "theme_level", "theme_boss", "theme_gameover",
                                              "theme_spare", "theme_boss2"};
inline constexpr const char* kSfxClips[] = {"sfx_levelend", "sfx_coin"};

// The music player object: "Musica" with one looping AudioSource child per
// theme (volume 1: each theme's note data sets its loudness) and one
// FeedbackPlayer child per effect, wired into `_temas` and `_sfx` in number order.
tz::Prefab MakeMusicPlayerPrefab();

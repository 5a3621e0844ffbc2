#pragma once
// A prepared bundle of feedback items (sound, screen flash, particles, camera
// shake, spawned effect, log line) played together on demand.
#include <string>
#include <variant>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Ui.h"
#include "platform/fx/Particles.h"

namespace tz {

struct FeedbackSound {
  std::string clip;
  float volume = 1;
};
struct FeedbackFlash {
  Tint tint{1, 1, 1, 0.8f};
  float duration = 0.2f;
};
struct FeedbackParticles {
  std::string sprite;
  int count = 8;
  float speed = 3;      // world units per second
  float lifetime = 0.5f;
};
struct FeedbackCameraShake {
  float amplitude = 0.2f;  // world units
  float duration = 0.3f;
};
struct FeedbackSpawn {
  Prefab prefab;
  Vec3 offset{};
};
struct FeedbackLog {
  std::string text;
};
using FeedbackItem =
    std::variant<FeedbackSound, FeedbackFlash, FeedbackParticles, FeedbackCameraShake, FeedbackSpawn, FeedbackLog>;

class FeedbackPlayer : public Component {
 public:
  std::vector<FeedbackItem> items;
  int playCount = 0;

  // Plays every item at this object's position.
  void PlayFeedbacks();
  // Plays every item at a world position (particles and spawns appear there).
  void PlayFeedbacks(Vec3 position);
  // Stops sounds, particles, and the flash and shake this player started.
  void StopFeedbacks();
  // True until the longest timed item of the last play has run out (unscaled time).
  bool IsPlaying() const;
  const ParticlePool& particles() const { return _pool; }

  void OnDestroy() override;

 private:
  ParticlePool _pool;
  std::vector<int> _voices;
  double _playingUntil = -1;
  bool _ownsFlash = false, _ownsShake = false;
};

}  // namespace tz

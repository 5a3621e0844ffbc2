#pragma once
// Simple sprite particles: short-lived objects with a SpriteRenderer that fly
// outward and fade. A ParticlePool holds a fixed number of them, created on
// first use and reused afterwards.
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Ui.h"

namespace tz {

class Particle : public Component {
 public:
  Vec2 velocity{0, 0};
  float lifetime = 0.5f;
  float age = 0;
  float gravity = 0;  // units/s^2 pulled downward
  void Update() override;
  bool alive() const { return _alive; }
  void Launch(const std::string& sprite, Vec3 pos, Vec2 vel, float life);
  void Kill();

 private:
  bool _alive = false;
};

class ParticlePool {
 public:
  static constexpr int kCapacity = 24;
  // Emits up to `count` particles (capped by the pool) spread evenly around a circle.
  void Emit(Engine& engine, const std::string& sprite, Vec3 position, int count, float speed, float lifetime);
  void StopAll();
  // Destroys the pooled objects (owner going away).
  void Release(Engine& engine);
  int ActiveCount() const;
  int CreatedCount() const { return static_cast<int>(_particles.size()); }

 private:
  Particle* Take(Engine& engine);
  std::vector<Ref<Particle>> _particles;
  int _next = 0;
};

}  // namespace tz

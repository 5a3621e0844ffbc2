/*
 * Throws bursts of sprite particles from a pool that grows on demand up to kCapacity. Emit takes
 * one particle per direction and launches it; the particle then moves, fades and kills itself in
 * Update. A killed particle stays in its slot, inactive, until Take hands it out again.
 */
#include "platform/fx/Particles.h"

#include <cmath>

#include "platform/engine/Log.h"

namespace tz {

void Particle::Launch(const std::string& sprite, Vec3 pos, Vec2 vel, float life) {
  gameObject()->SetActive(true);
  gameObject()->SetPosition(pos);
  velocity = vel;
  // Zero or negative lifetimes become 0.01 s, so lifetime stays positive for the fade in Update.
  lifetime = life > 0 ? life : 0.01f;
  age = 0;
  _alive = true;
  if (auto* sr = gameObject()->GetComponent<SpriteRenderer>()) {
    sr->sprite = sprite;
    sr->color.a = 1;
  }
}

void Particle::Kill() {
  _alive = false;
  gameObject()->SetActive(false);
}

void Particle::Update() {
  if (!_alive) return;
  float dt = engine().time().deltaTime;
  age += dt;
  if (age >= lifetime) {
    Kill();
    return;
  }
  velocity.y -= gravity * dt;
  gameObject()->Translate(Vec3(velocity * dt));
  // Alpha falls linearly with age: at 0.125 s of a 0.5 s lifetime it is 0.75. Launch sets it back
  // to 1 on reuse.
  if (auto* sr = gameObject()->GetComponent<SpriteRenderer>()) sr->color.a = 1 - age / lifetime;
}

Particle* ParticlePool::Take(Engine& engine) {
  // Prefer a free pooled particle; recreate any that were destroyed (scene change).
  for (size_t i = 0; i < _particles.size(); ++i) {
    // The search starts at _next and wraps around once. An empty pool skips the loop, so the
    // modulo never divides by zero.
    size_t k = (static_cast<size_t>(_next) + i) % _particles.size();
    Particle* p = _particles[k].Get();
    if (!p || p->IsDestroyed()) {
      GameObject* o = engine.CreateObject("Particle");
      o->AddComponent<SpriteRenderer>()->sortingOrder = 50;
      p = o->AddComponent<Particle>();
      // The new particle is not alive yet, so the check below returns it at once.
      _particles[k] = p;
    }
    if (!p->alive()) {
      _next = static_cast<int>((k + 1) % _particles.size());
      return p;
    }
  }
  if (_particles.size() < static_cast<size_t>(kCapacity)) {
    GameObject* o = engine.CreateObject("Particle");
    o->AddComponent<SpriteRenderer>()->sortingOrder = 50;
    Particle* p = o->AddComponent<Particle>();
    _particles.push_back(p);
    return p;
  }
  // Pool full: reuse the oldest slot.
  Particle* p = _particles[static_cast<size_t>(_next)].Get();
  _next = (_next + 1) % kCapacity;
  return p;
}

void ParticlePool::Emit(Engine& engine, const std::string& sprite, Vec3 position, int count, float speed,
                        float lifetime) {
  if (count <= 0) return;
  if (count > kCapacity) {
    Debug::LogWarning("particles: " + std::to_string(count) + " requested, pool holds " +
                      std::to_string(kCapacity));
    count = kCapacity;
  }
  for (int i = 0; i < count; ++i) {
    Particle* p = Take(engine);
    if (!p) continue;
    // Dividing by count rather than count - 1 keeps the last particle off the first one's
    // direction: 8 particles are 45 degrees apart.
    float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(count);
    p->Launch(sprite, position, {std::cos(a) * speed, std::sin(a) * speed}, lifetime);
  }
}

void ParticlePool::StopAll() {
  for (auto& r : _particles)
    if (Particle* p = r.Get(); p && p->alive()) p->Kill();
}

void ParticlePool::Release(Engine& engine) {
  for (auto& r : _particles)
    if (Particle* p = r.Get()) engine.Destroy(p->gameObject());
  _particles.clear();
  // With the slots cleared and the index back at 0, a later Emit can build the pool afresh.
  _next = 0;
}

int ParticlePool::ActiveCount() const {
  int n = 0;
  for (auto& r : _particles)
    if (Particle* p = r.Get(); p && p->alive()) ++n;
  return n;
}

}  // namespace tz

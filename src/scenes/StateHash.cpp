/*
 * Folds the engine's state into one 64-bit value by feeding each piece through a single running
 * Hasher. StateHash starts with the scene name, clock and random source, then walks the object
 * tree depth-first from each root. The feeding order is part of the result, so moving, adding or
 * removing a step changes the hashes.
 */
#include "scenes/StateHash.h"

#include <cmath>
#include <cstdio>

#include "core/NivelManager.h"
#include "core/TheManager.h"
#include "platform/engine/Ui.h"
#include "platform/framework/Health.h"
#include "platform/framework/LivesManager.h"

namespace tazu {

namespace {

struct Hasher {
  uint64_t h = 1469598103934665603ull;
  void Bytes(const void* p, size_t n) { h = HashBytes(p, n, h); }
  void Int(int64_t v) { Bytes(&v, sizeof v); }
  // The length goes in first, so "ab" then "c" does not feed the same bytes as "a" then "bc".
  void Text(const std::string& s) {
    Int(static_cast<int64_t>(s.size()));
    Bytes(s.data(), s.size());
  }
  // Positions to 1/1024 of a unit: float noise below that is not behaviour.
  void Real(double v) { Int(std::llround(v * 1024)); }
};

void HashObject(Hasher& hs, tz::GameObject* o) {
  hs.Text(o->name());
  hs.Int(o->activeSelf());
  tz::Vec3 p = o->position();
  hs.Real(p.x);
  hs.Real(p.y);
  for (auto& c : o->components()) {
    if (c->IsDestroyed()) continue;
    // A component takes at most one branch, the first type that matches; other types add nothing
    // to the hash.
    if (auto* h = dynamic_cast<tz::Health*>(c.get())) {
      hs.Int(h->CurrentHealth);
      hs.Int(h->MaximumHealth);
    } else if (auto* t = dynamic_cast<tz::Text*>(c.get())) {
      hs.Text(t->text);
    } else if (auto* i = dynamic_cast<tz::Image*>(c.get())) {
      hs.Real(i->fillAmount());
    } else if (auto* m = dynamic_cast<TheManager*>(c.get())) {
      hs.Int(m->_coins);
      hs.Int(m->_mobsObtenidos);
      hs.Int(m->_cofresObtenidos);
    } else if (auto* n = dynamic_cast<NivelManager*>(c.get())) {
      hs.Int(n->_tiempoTranscurrido);
    } else if (auto* l = dynamic_cast<tz::LivesManager*>(c.get())) {
      hs.Int(l->CurrentLives);
    }
  }
  for (tz::GameObject* child : o->children()) HashObject(hs, child);
}

}  // namespace

// The running value comes in as h, so calls can be chained: hashing two blocks in turn equals
// hashing them joined. A size of 0 returns h unchanged.
uint64_t HashBytes(const void* data, size_t size, uint64_t h) {
  const auto* b = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) {
    h ^= b[i];
    h *= 1099511628211ull;
  }
  return h;
}

uint64_t StateHash(tz::Engine& e) {
  Hasher hs;
  hs.Text(e.ActiveSceneName());
  hs.Real(e.time().time);
  // A copy of the random source shows where it stands without moving it.
  tz::Random next = e.random();
  hs.Int(next.Range(0, 1 << 30));
  for (tz::GameObject* r : e.roots()) HashObject(hs, r);
  return hs.h;
}

std::string HashHex(uint64_t h) {
  // Sixteen digits and the terminating null. Small values are padded, so 255 gives
  // 00000000000000ff.
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
  return buf;
}

}  // namespace tazu

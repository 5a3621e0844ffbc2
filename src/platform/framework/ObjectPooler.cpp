/*
 * Fills pools from templates and hands out copies by looking for one that is switched off. The
 * active flag is the sole record of use: a copy counts as taken once the caller activates it, so
 * two requests without an activation between them can return the same object. Both poolers share
 * the holder, staging and search code of the base class, and differ in how they choose a template.
 */
#include "platform/framework/ObjectPooler.h"

#include "platform/engine/Log.h"

namespace tz {

void ObjectPooler::OnDestroy() {
  // The holder is a scene root: it goes with the pooler.
  if (GameObject* h = _holder.Get()) engine().Destroy(h);
}

GameObject* ObjectPooler::EnsureHolder() {
  if (GameObject* h = _holder.Get()) return h;
  GameObject* h = engine().CreateObject("[ObjectPooler] " + gameObject()->name());
  _holder = h;
  return h;
}

GameObject* ObjectPooler::AddOneObjectToThePool(const Prefab& prefab) {
  if (!prefab) {
    Debug::LogError("ObjectPooler on \"" + gameObject()->name() + "\": no template to pool");
    return nullptr;
  }
  GameObject* holder = EnsureHolder();
  // Built under an inactive staging child so the copy's components do not wake
  // up before it is first handed out (and live copies are left alone).
  GameObject* staging = _staging.Get();
  if (!staging) {
    staging = engine().CreateObject("staging", holder);
    staging->SetActive(false);
    _staging = staging;
  }
  GameObject* o = engine().Instantiate(prefab, holder->position(), {}, staging);
  if (!o) return nullptr;
  // Must come before the move: the holder is not switched off here, so a copy still active by its
  // own flag would wake up on leaving the staging child.
  o->SetActive(false);
  o->SetParent(holder, true);
  return o;
}

GameObject* ObjectPooler::FirstFree(const std::vector<Ref<GameObject>>& list) {
  for (const auto& r : list) {
    GameObject* o = r.Get();
    // Destroyed copies are passed over but keep their slot in the list.
    if (o && !o->IsDestroyed() && !o->activeSelf()) return o;
  }
  return nullptr;
}

// --- SimpleObjectPooler ---

void SimpleObjectPooler::FillObjectPool() {
  if (_filled) return;
  // Set before the template check, so a missing template is logged by the first fill only.
  _filled = true;
  if (!GameObjectToPool) {
    Debug::LogError("SimpleObjectPooler on \"" + gameObject()->name() + "\": no template to pool");
    return;
  }
  _pool.reserve(static_cast<size_t>(PoolSize > 0 ? PoolSize : 0));
  for (int i = 0; i < PoolSize; ++i)
    if (GameObject* o = AddOneObjectToThePool(GameObjectToPool)) _pool.push_back(o);
}

GameObject* SimpleObjectPooler::GetPooledGameObject() {
  // Covers a request that arrives before Start has filled the pool.
  FillObjectPool();
  if (GameObject* o = FirstFree(_pool)) return o;
  if (!PoolCanExpand || !GameObjectToPool) return nullptr;
  GameObject* o = AddOneObjectToThePool(GameObjectToPool);
  if (o) _pool.push_back(o);
  return o;
}

// --- MultipleObjectPooler ---

void MultipleObjectPooler::FillObjectPool() {
  if (_filled) return;
  _filled = true;
  // One list per entry, even for an entry without a template, keeps the indices of _pools and Pool
  // aligned.
  _pools.assign(Pool.size(), {});
  for (size_t i = 0; i < Pool.size(); ++i) {
    const auto& e = Pool[i];
    if (!e.GameObjectToPool) {
      Debug::LogError("MultipleObjectPooler on \"" + gameObject()->name() + "\": entry " + std::to_string(i) +
                      " has no template");
      continue;
    }
    _pools[i].reserve(static_cast<size_t>(e.PoolSize > 0 ? e.PoolSize : 0));
    for (int k = 0; k < e.PoolSize; ++k)
      if (GameObject* o = AddOneObjectToThePool(e.GameObjectToPool)) _pools[i].push_back(o);
  }
}

const std::vector<Ref<GameObject>>& MultipleObjectPooler::pooledObjects(size_t i) const {
  static const std::vector<Ref<GameObject>> kEmpty;
  return i < _pools.size() ? _pools[i] : kEmpty;
}

GameObject* MultipleObjectPooler::FromEntry(size_t i) {
  // Pool is public and may grow after the fill; an entry added later has no list yet and yields
  // nothing.
  if (i >= Pool.size() || i >= _pools.size() || !Pool[i].Enabled) return nullptr;
  if (GameObject* o = FirstFree(_pools[i])) return o;
  if (!Pool[i].PoolCanExpand || !Pool[i].GameObjectToPool) return nullptr;
  GameObject* o = AddOneObjectToThePool(Pool[i].GameObjectToPool);
  if (o) _pools[i].push_back(o);
  return o;
}

GameObject* MultipleObjectPooler::GetPooledGameObject() {
  FillObjectPool();
  const size_t n = Pool.size();
  if (n == 0) return nullptr;
  size_t start = Sequential ? _next % n : static_cast<size_t>(engine().random().Range(0, static_cast<int>(n)));
  // Try the chosen entry first, then the following ones.
  for (size_t k = 0; k < n; ++k) {
    size_t i = (start + k) % n;
    if (GameObject* o = FromEntry(i)) {
      // With three entries and a start of 2, the tries go 2, 0, 1; a hit at 0 stores 1, so the
      // next sequential request begins after the entry that delivered.
      _next = i + 1;
      return o;
    }
  }
  return nullptr;
}

}  // namespace tz

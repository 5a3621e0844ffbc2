#pragma once
// Object pools: copies of templates made up front, kept inactive under a
// holder object at the scene root, and handed out while inactive. An object
// is back in its pool as soon as it is deactivated; nothing is created per
// request once the pool is full (unless it may expand).
#include <string>
#include <vector>

#include "platform/engine/Engine.h"

namespace tz {

class ObjectPooler : public Component {
 public:
  // A free (inactive) pooled object, or nullptr when none is free. The caller
  // places and activates it.
  virtual GameObject* GetPooledGameObject() { return nullptr; }
  // Creates the pool's objects (once; later calls do nothing).
  virtual void FillObjectPool() {}
  void Start() override { FillObjectPool(); }
  void OnDestroy() override;
  // Root object that holds the pooled copies (created on first fill).
  GameObject* waitingPool() const { return _holder.Get(); }
  bool filled() const { return _filled; }

 protected:
  // Makes one inactive copy of `prefab` under the holder.
  GameObject* AddOneObjectToThePool(const Prefab& prefab);
  // First inactive, live object of `list`, or nullptr.
  static GameObject* FirstFree(const std::vector<Ref<GameObject>>& list);
  GameObject* EnsureHolder();
  bool _filled = false;

 private:
  Ref<GameObject> _holder;
  Ref<GameObject> _staging;
};

// One template.
class SimpleObjectPooler : public ObjectPooler {
 public:
  Prefab GameObjectToPool;
  int PoolSize = 20;
  bool PoolCanExpand = false;  // true: a request on a full pool adds a copy

  GameObject* GetPooledGameObject() override;
  void FillObjectPool() override;
  const std::vector<Ref<GameObject>>& pooledObjects() const { return _pool; }

 private:
  std::vector<Ref<GameObject>> _pool;
};

// One entry of a multiple pool.
struct MultipleObjectPoolerObject {
  Prefab GameObjectToPool;
  int PoolSize = 10;
  bool PoolCanExpand = false;
  bool Enabled = true;  // false: skipped when handing out
};

// Several templates, each with its own pool; hands them out in list order
// (Sequential) or picking a template at random.
class MultipleObjectPooler : public ObjectPooler {
 public:
  std::vector<MultipleObjectPoolerObject> Pool;
  bool Sequential = true;

  GameObject* GetPooledGameObject() override;
  void FillObjectPool() override;
  // Pooled copies of entry i (empty when out of range).
  const std::vector<Ref<GameObject>>& pooledObjects(size_t i) const;

 private:
  GameObject* FromEntry(size_t i);
  std::vector<std::vector<Ref<GameObject>>> _pools;
  size_t _next = 0;
};

}  // namespace tz

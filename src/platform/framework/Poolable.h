#pragma once
// Marks an object as pooled: "destroying" it deactivates it, which hands it
// back to its pool, and it deactivates itself once LifeTime seconds of being
// active have passed.
#include <functional>
#include <vector>

#include "platform/engine/Engine.h"

namespace tz {

class Poolable : public Component {
 public:
  float LifeTime = 3;  // seconds active before going back to the pool; 0 = forever
  std::vector<std::function<void()>> OnSpawnComplete;
  void AddOnSpawnComplete(std::function<void()> fn) { OnSpawnComplete.push_back(std::move(fn)); }

  void OnEnable() override { _age = 0; }
  void Update() override;
  // Deactivates the object (returns it to its pool).
  void Destroy();
  // Called by the spawner once the object is placed and activated.
  void TriggerOnSpawnComplete();
  float age() const { return _age; }

 private:
  float _age = 0;
};

}  // namespace tz

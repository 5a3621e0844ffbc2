#pragma once
// A solid block that gives an item when a "Player"-tagged character bumps it
// from below: a thin trigger zone under the block (a child it creates) notices
// a player touching it while rising or blocked above; each bump while hits
// remain spawns ItemToSpawn at the block and moves it up out of the block
// (AnimateSpawn) or puts it at the destination at once. Sets the animator
// bool "Hit" when there is an Animator on the block.
#include <functional>

#include "platform/engine/Engine.h"
#include "platform/framework/Timed.h"

namespace tz {

class BonusBlock : public Component {
 public:
  Prefab ItemToSpawn;
  int NumberOfAllowedHits = 1;
  int RemainingHits = 1;
  bool Hit = false;
  bool AnimateSpawn = true;
  float ItemSpawnSpeed = 0.5f;            // seconds of the spawn move
  Vec3 ItemSpawnDestination{0, 1, 0};     // offset above the block's top
  MovementCurve ItemSpawnCurve = MovementCurve::EaseOut;
  std::function<float(float)> ItemSpawnCustomCurve;  // overrides ItemSpawnCurve when set
  float HitZoneHeight = 0.15f;            // depth of the zone under the block

  void Awake() override;
  void Start() override;

  // A bump from below: when hits remain, counts it and spawns the item.
  // Returns the item (nullptr when no hits remain or there is no template).
  GameObject* HitFromBelow();
  // Spawns the item at the block and sends it to its destination (no hit counting).
  GameObject* SpawnItem();
  // Moves `item` from `from` to `to` over `duration` seconds along the curve.
  Routine MoveItemRoutine(GameObject* item, Vec3 from, Vec3 to, float duration);

  // Size of the solid collider in world units.
  Vec2 boxSize() const;
  Collider2D* boxCollider() const { return _box; }
  GameObject* hitZone() const { return _zone.Get(); }
  // The hit zone reports its contacts here.
  void OnZoneContact(Collider2D* other);
  void OnZoneExit(Collider2D* other);

 private:
  Collider2D* _box = nullptr;
  Ref<GameObject> _zone;
  bool _armed = true;  // a new bump needs the player to leave the zone first
};

// Relay on the block's hit zone: forwards its trigger contacts to the block.
class BonusBlockHitZone : public Component {
 public:
  Ref<BonusBlock> block;
  void OnTriggerEnter2D(Collider2D* other) override;
  void OnTriggerStay2D(Collider2D* other) override;
  void OnTriggerExit2D(Collider2D* other) override;
};

}  // namespace tz

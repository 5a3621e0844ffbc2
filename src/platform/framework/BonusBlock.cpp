/*
 * Turns contacts under a block into hits and spawned items. Awake finds the solid collider, Start
 * hangs a trigger child under it, and that child's relay sends enter and stay contacts to
 * OnZoneContact. A bump there disarms the block and runs HitFromBelow, which counts the hit and
 * calls SpawnItem. OnZoneExit arms the block again, so staying in the zone after a bump gives
 * nothing more.
 */
#include "platform/framework/BonusBlock.h"

#include <cmath>

#include "platform/engine/Log.h"
#include "platform/engine/Ui.h"
#include "platform/framework/CharacterController.h"

namespace tz {

void BonusBlock::Awake() {
  std::vector<Collider2D*> cols;
  gameObject()->GetComponents(cols);
  for (Collider2D* c : cols)
    if (!c->isTrigger) {
      // Triggers are skipped because only a solid collider can size the zone. With none, _box
      // stays null, which Start and boxSize check for.
      _box = c;
      break;
    }
  if (!_box) Debug::LogError("BonusBlock on \"" + gameObject()->name() + "\" has no solid Collider2D");
  RemainingHits = NumberOfAllowedHits;
}

void BonusBlock::Start() {
  if (_zone.Get() || !_box) return;
  const Vec2 size = _box->size;
  engine().Build([&] {
    GameObject* z = engine().CreateObject("BonusBlockHitZone", gameObject());
    z->SetLayer(gameObject()->layer());
    // The child sits on the middle of the box's bottom edge, and its collider hangs below that.
    // For a box of height 1 with no offset, the default zone spans local y -0.5 to -0.65.
    z->SetLocalPosition(Vec3{_box->offset.x, _box->offset.y - size.y * 0.5f, 0});
    auto* col = z->AddComponent<Collider2D>();
    col->isTrigger = true;
    col->size = Vec2{size.x * 0.9f, HitZoneHeight};
    col->offset = Vec2{0, -HitZoneHeight * 0.5f};
    z->AddComponent<BonusBlockHitZone>()->block = this;
    _zone = z;
  });
}

Vec2 BonusBlock::boxSize() const {
  if (!_box) return {0, 0};
  Rect r = _box->Bounds();
  return {r.w, r.h};
}

void BonusBlock::OnZoneContact(Collider2D* other) {
  if (!other || !_armed) return;
  GameObject* o = other->gameObject();
  GameObject* tagged = o;
  while (tagged && !tagged->CompareTag("Player")) tagged = tagged->parent();
  if (!tagged) return;
  auto* cc = tagged->GetComponent<CharacterController>();
  // A controller is itself a Body2D, so a tagged object with just a plain body can bump the block
  // too.
  Body2D* body = cc ? cc : tagged->GetComponent<Body2D>();
  if (!body) return;
  // One sign is enough. A player merely walking through the zone shows none and leaves the block
  // armed.
  const bool bumping = (cc && cc->state().isCollidingAbove) || body->velocity.y > 0 || body->lastMove().above;
  if (!bumping) return;
  _armed = false;
  HitFromBelow();
}

void BonusBlock::OnZoneExit(Collider2D* other) {
  if (!other) return;
  for (GameObject* o = other->gameObject(); o; o = o->parent())
    if (o->CompareTag("Player")) {
      _armed = true;
      return;
    }
}

GameObject* BonusBlock::HitFromBelow() {
  if (RemainingHits <= 0) return nullptr;
  Hit = true;
  // Counted before the spawn, so a hit is used up even when SpawnItem returns nullptr.
  --RemainingHits;
  if (auto* anim = gameObject()->GetComponent<Animator>()) {
    anim->AddParameter("Hit");
    anim->SetBool("Hit", true);
  }
  return SpawnItem();
}

GameObject* BonusBlock::SpawnItem() {
  if (!ItemToSpawn) {
    Debug::LogError("BonusBlock on \"" + gameObject()->name() + "\" has no item to spawn");
    return nullptr;
  }
  const Vec3 p = gameObject()->position();
  GameObject* item = engine().Instantiate(ItemToSpawn, p, {});
  if (!item) return nullptr;
  if (AnimateSpawn) {
    // For a block at y 2 with height 1 and the default destination, the item ends at y 2 + 1 + 1 =
    // 4.
    Vec3 to{p.x + ItemSpawnDestination.x, p.y + boxSize().y + ItemSpawnDestination.y, 0};
    StartRoutine(MoveItemRoutine(item, p, to, ItemSpawnSpeed));
  } else {
    item->SetPosition(p + ItemSpawnDestination);
  }
  return item;
}

Routine BonusBlock::MoveItemRoutine(GameObject* item, Vec3 from, Vec3 to, float duration) {
  // The item may be destroyed during the move, so the reference is checked again after every wait.
  Ref<GameObject> ref(item);
  float elapsed = 0;
  while (duration > 0 && elapsed < duration) {
    GameObject* o = ref.Get();
    if (!o) co_return;
    float f = EvaluateCurve(ItemSpawnCurve, elapsed / duration, ItemSpawnCustomCurve);
    o->SetPosition(from + (to - from) * f);
    co_await NextFrame();
    elapsed += engine().time().deltaTime;
  }
  // The last step usually overshoots the duration, so the exact end is set here. A duration of
  // zero or less comes straight to this line.
  if (GameObject* o = ref.Get()) o->SetPosition(to);
}

// --- BonusBlockHitZone ---

void BonusBlockHitZone::OnTriggerEnter2D(Collider2D* other) {
  if (BonusBlock* b = block.Get()) b->OnZoneContact(other);
}
void BonusBlockHitZone::OnTriggerStay2D(Collider2D* other) {
  if (BonusBlock* b = block.Get()) b->OnZoneContact(other);
}
void BonusBlockHitZone::OnTriggerExit2D(Collider2D* other) {
  if (BonusBlock* b = block.Get()) b->OnZoneExit(other);
}

}  // namespace tz

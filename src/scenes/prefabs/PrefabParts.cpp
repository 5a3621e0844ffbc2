/*
 * Helpers that add a component to a game object, fill it in and return it for further changes,
 * plus a tag test and a way to hand a built object to another factory.
 */
#include "scenes/prefabs/Prefabs.h"

namespace tazu {

using namespace tz;

SpriteRenderer* AddSprite(GameObject& o, const std::string& sprite, int order, Vec2 offset) {
  auto* sr = o.AddComponent<SpriteRenderer>();
  sr->sprite = sprite;
  sr->sortingOrder = order;
  sr->offset = offset;
  return sr;
}

Collider2D* AddBox(GameObject& o, Vec2 size, bool trigger, Vec2 offset) {
  auto* c = o.AddComponent<Collider2D>();
  c->size = size;
  c->isTrigger = trigger;
  c->offset = offset;
  return c;
}

FeedbackPlayer* Feedback(GameObject& o, std::initializer_list<FeedbackItem> items) {
  auto* f = o.AddComponent<FeedbackPlayer>();
  for (const FeedbackItem& i : items) f->items.push_back(i);
  return f;
}

bool IsPlayer(const Collider2D* other) { return other && other->gameObject()->CompareTag("Player"); }

void RunHook(LevelContext& ctx, const std::string& hook, GameObject* built, const TiledObject& o, PropertyReader& r) {
  // Set before the lookup because the factory call has no parameter for the built object. It stays
  // set afterwards, even when no such hook is registered.
  ctx.lastObject = built;
  if (auto it = Factories().find(hook); it != Factories().end()) it->second(ctx, o, r);
}

}  // namespace tazu

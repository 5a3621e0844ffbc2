/*
 * Builds the love scene from three map objects and runs its one scripted moment. Each factory
 * stores its object in the level context (heartTarget, loveZone, prince) and links none of them to
 * the others, so their order in the map does not matter here. When the player enters the zone,
 * LoveStage spawns a heart, hands its target to the heart's HeartTravel and activates the message.
 */
#include "presentation/NivelTerminado.h"
#include "presentation/EventosColision.h"
#include "presentation/HeartTravel.h"
#include "presentation/LoveFeed.h"
#include "presentation/PrinSpawn.h"
#include "platform/fx/FeedbackPlayer.h"
#include "platform/fx/SpriteAnimation.h"
#include "scenes/prefabs/Prefabs.h"

namespace tazu {

using namespace tz;

namespace {

Prefab HeartPrefab() {
  return MakePrefab("Heart", [](GameObject& h) {
    h.SetTag("EventosColision");
    auto* col = h.AddComponent<Collider2D>();
    col->isTrigger = true;
    col->size = {0.5f, 0.5f};
    h.AddComponent<EventosColision>()->_idColision = 5;
    AddAnimatedSprite(h, "heart", 2, 4, 20);
    h.AddComponent<HeartTravel>()->_duration = 1.0f;
  });
}

Prefab PrincePrefab() {
  return MakePrefab("Prince", [](GameObject& p) { AddAnimatedSprite(p, "prince.idle", 2, 2, 9); });
}

}  // namespace

void LoveStage::OnTriggerEnter2D(Collider2D* other) {
  // Only the player uses up the stage. _done is set before the spawn, so walking out and in again
  // brings no second heart.
  if (_done || !other->gameObject()->CompareTag("Player")) return;
  _done = true;
  GameObject* h = engine().Instantiate(heart, other->gameObject()->position() + Vec3(0, 1.5f, 0));
  // The target is read at this moment, so it must be set before the player walks in. If no heart
  // was created, the message still appears.
  if (h) h->GetComponent<HeartTravel>()->_target = target.Get();
  if (GameObject* m = message.Get()) m->SetActive(true);
}

void RegisterLoveScenePrefabs(std::map<std::string, ObjectFactory>& f) {
  f["hearttarget"] = [](LevelContext& ctx, const TiledObject& o, PropertyReader&) {
    GameObject* t = ctx.engine->CreateObject("HeartTarget");
    // With the placed point at y = 3 the centre is at 4.2, and the 0.6 trigger spans 3.9 to 4.5.
    t->SetPosition(ObjectPosition(*ctx.map, o) + Vec3(0, 1.2f, 0));
    auto* col = t->AddComponent<Collider2D>();
    col->isTrigger = true;
    col->size = {0.6f, 0.6f};
    auto* nt = t->AddComponent<NivelTerminado>();
    auto* fx = t->AddComponent<FeedbackPlayer>();
    fx->items.push_back(FeedbackSound{"sfx_kiss", 0.9f});
    fx->items.push_back(FeedbackParticles{"heart.small", 12, 2.5f, 0.9f});
    nt->_feedFinal = fx;
    ctx.heartTarget = t;
  };
  f["lovezone"] = [](LevelContext& ctx, const TiledObject& o, PropertyReader&) {
    GameObject* z = AreaTrigger(ctx, o, "LoveZone");
    auto* lf = z->AddComponent<LoveFeed>();
    auto* fx = z->AddComponent<FeedbackPlayer>();
    fx->items.push_back(FeedbackSound{"sfx_heart", 0.8f});
    fx->items.push_back(FeedbackParticles{"sparkle.1", 10, 2, 0.8f});
    lf->_vfxPlay = fx;
    // The stage holds a prefab, not a live object: the heart exists only once the player has
    // entered.
    z->AddComponent<LoveStage>()->heart = HeartPrefab();
    ctx.loveZone = z;
  };
  f["prince"] = [](LevelContext& ctx, const TiledObject& o, PropertyReader&) {
    GameObject* a = ctx.engine->CreateObject("PrinceAnchor");
    a->SetPosition(ObjectPosition(*ctx.map, o));
    auto* ps = a->AddComponent<PrinSpawn>();
    ps->_principes.push_back(PrincePrefab());
    ps->_father = a;
    ctx.prince = a;
  };
}

}  // namespace tazu

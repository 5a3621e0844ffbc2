#include "combat/LevelObjectPrefabs.h"
#include "combat/Moneda.h"
#include "platform/fx/FeedbackPlayer.h"
#include "platform/fx/SpriteAnimation.h"
#include "scenes/prefabs/Prefabs.h"

namespace tazu {

using namespace tz;

void RegisterPickupPrefabs(std::map<std::string, ObjectFactory>& f) {
  f["coin"] = [](LevelContext& ctx, const TiledObject& o, PropertyReader& r) {
    GameObject* c = ctx.engine->CreateObject("Coin");
    c->SetLayer(kLayerPickups);
    c->SetPosition(ObjectPosition(*ctx.map, o) + Vec3(0, -0.25f, 0));
    auto* col = c->AddComponent<Collider2D>();
    col->isTrigger = true;
    col->size = {0.6f, 0.6f};
    col->offset = {0, 0.25f};
    AddAnimatedSprite(*c, "coin", 4, 8);
    auto* fx = c->AddComponent<FeedbackPlayer>();
    fx->items.push_back(FeedbackSound{"sfx_pickup", 0.7f});
    auto* m = c->AddComponent<Moneda>();
    m->PointsToAdd = r.IntOr("PointsToAdd", 10);
    m->PickFeedbacks = fx;
  };
  f["potion"] = [](LevelContext& ctx, const TiledObject& o, PropertyReader& r) {
    ctx.engine->Instantiate(MakePotionPrefab(r.FloatOr("Amount", 0.25f)), ObjectPosition(*ctx.map, o));
  };
}

}  // namespace tazu

#include "combat/CofreAd.h"
#include "combat/LevelObjectPrefabs.h"
#include "combat/Moneda.h"
#include "combat/SpawnDrops.h"
#include "core/GameSignals.h"
#include "platform/services/Ads.h"
#include "scenes/ChestQuestion.h"
#include "platform/fx/FeedbackPlayer.h"
#include "platform/fx/SpriteAnimation.h"
#include "scenes/CombatWiring.h"
#include "scenes/prefabs/Prefabs.h"

namespace tazu {

using namespace tz;

namespace {

// A free chest: opens when the player touches it, drops its items and counts
// as a collected chest.
class ChestTouch : public Component {
 public:
  Ref<FeedbackPlayer> openFx;
  void OnTriggerEnter2D(Collider2D* other) override {
    if (!IsPlayer(other)) return;
    if (auto* d = gameObject()->GetComponent<SpawnDrops>()) d->SoltarItem();
    if (FeedbackPlayer* f = openFx.Get()) f->PlayFeedbacks();
    // Deactivation comes last, after the chest's own components have dropped the items and started
    // the feedback.
    gameObject()->SetActive(false);
  }
};

// A chest that opens through an ad: the player's touch asks first (the chest
// question); without an ad manager in the scene there is no ad to ask for and
// the touch opens it at once (CheckAd removes it). Touched again after
// leaving it, a chest still closed asks again.
class ChestAsk : public Component {
 public:
  Ref<CofreAd> chest;
  void OnTriggerEnter2D(Collider2D* other) override {
    if (!IsPlayer(other)) return;
    CofreAd* c = chest.Get();
    if (!c) return;
    if (!engine().Get<GameSignals>().mostrarAd.HasListeners()) {
      c->CheckAd();
      return;
    }
    // A video already playing (after a "Yes") or a question already up.
    if (Ads::AdShowing() || ChestQuestion::IsOpen(engine())) return;
    ChestQuestion::Ask(engine(), c);
  }
};

}  // namespace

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
    fx->items.push_back(FeedbackSound{"sfx_levelcoin", 0.7f});
    auto* m = c->AddComponent<Moneda>();
    m->PointsToAdd = r.IntOr("PointsToAdd", 10);
    m->PickFeedbacks = fx;
  };
  f["potion"] = [](LevelContext& ctx, const TiledObject& o, PropertyReader& r) {
    ctx.engine->Instantiate(MakePotionPrefab(r.FloatOr("Amount", 0.25f)), ObjectPosition(*ctx.map, o));
  };
  f["chest"] = [](LevelContext& ctx, const TiledObject& o, PropertyReader& r) {
    std::string type = r.StringOr("Type", "gratis");
    if (type != "gratis" && type != "skill" && type != "drop")
      throw r.Error("Type", "expected \"gratis\", \"skill\" or \"drop\", got \"" + type + "\"");
    GameObject* c = ctx.engine->CreateObject(o.name.empty() ? "Chest" : o.name);
    c->SetLayer(kLayerPickups);
    c->SetPosition(ObjectPosition(*ctx.map, o) + Vec3(0, 0.45f, 0));
    AddBox(*c, {1, 0.9f}, true);
    AddSprite(*c, "chest.closed", 5, {0, -0.45f});
    auto* fx = Feedback(*c, {FeedbackSound{"sfx_chest", 0.9f}, FeedbackParticles{"sparkle.1", 12, 3, 0.6f}});
    int coins = r.IntOr("Coins", 3);
    if (coins < 0 || coins > 20) throw r.Error("Coins", "expected 0 to 20 coins");
    std::vector<Prefab> drops(static_cast<size_t>(coins), MakeDropCoinPrefab());
    if (type == "gratis") {
      auto* sd = c->AddComponent<SpawnDrops>();
      sd->_drops = drops;
      c->AddComponent<ChestTouch>()->openFx = fx;
      return;
    }
    auto* chest = c->AddComponent<CofreAd>();
    c->AddComponent<ChestAsk>()->chest = chest;
    chest->_tipoCofre = type == "skill" ? CofreAd::kSkill : "drop";
    chest->_openChestVfx = fx;
    if (type == "skill") {
      std::string skill = r.String("Skill");
      if (!CofreAd::IsChestSkill(skill))
        throw r.Error("Skill", "expected \"wallclimb\", \"dash\", \"firebolt\" or \"jupiter\", got \"" + skill + "\"");
      chest->_nombreSkills = skill;
    } else {
      chest->_drops = drops;
    }
  };
}

}  // namespace tazu

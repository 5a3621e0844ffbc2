/*
 * Turns the Tiled type "player" into the hero object and publishes it as ctx.player for the rest
 * of the level build. The factory passes the placed point and default settings to one builder,
 * which assembles the body, then health and abilities, then the equipment slots, and hands the
 * result to AddPlayerCombat. The slots are child objects, while the sprite library they draw names
 * from sits on the player itself.
 */
#include "platform/framework/Character.h"
#include "platform/framework/CharacterController.h"
#include "platform/framework/CharacterCrouch.h"
#include "platform/framework/CharacterDash.h"
#include "platform/framework/CharacterHorizontalMovement.h"
#include "platform/framework/CharacterJump.h"
#include "platform/framework/CharacterKnockback.h"
#include "platform/framework/CharacterWallClinging.h"
#include "platform/framework/Health.h"
#include "platform/framework/InputManager.h"
#include "platform/fx/FeedbackPlayer.h"
#include "economy/EquipmentCatalog.h"
#include "presentation/HeroAnimator.h"
#include "scenes/CombatWiring.h"
#include "scenes/prefabs/Prefabs.h"

namespace tazu {

using namespace tz;

namespace {

// Makes one slot: a child sprite tied to a named anchor point, with a resolver for its art. The
// child is returned so that the caller can also set a fixed sprite.
GameObject* Attachment(GameObject* body, const std::string& name, const std::string& point, int order) {
  GameObject* o = SpriteChild(body, name, "", order);
  o->AddComponent<SpriteAttach>()->point = point;
  o->AddComponent<SpriteResolver>();
  return o;
}

// The player character: body, abilities, health, spells and weapons, and the
// paper-doll equipment slots that the equipment component dresses.
GameObject* BuildPlayer(LevelContext& ctx, Vec3 pos, const PlayerSettings& s) {
  Engine& e = *ctx.engine;
  GameObject* p = e.CreateObject("Player");
  p->SetTag("Player");
  p->SetLayer(kLayerPlayer);
  // The placed point is at the feet, so the centre goes up by half the body: with the default
  // height of 1.4 that is 0.7. The sprite offset below takes the same 0.7 back, so change both
  // together.
  p->SetPosition(pos + Vec3(0, s.collider.y / 2, 0));
  auto* col = p->AddComponent<Collider2D>();
  col->size = s.collider;
  p->AddComponent<CharacterController>();
  p->AddComponent<InputManager>();
  p->AddComponent<Animator>();
  auto* sr = p->AddComponent<SpriteRenderer>();
  sr->sprite = "hero.idle.0";
  sr->sortingOrder = 10;
  sr->offset = {0, -s.collider.y / 2};
  // The sprite library: the equipment slots' categories resolve to the art's
  // "<category>.<name>" sprites; the second dresser's categories reuse them.
  auto* lib = p->AddComponent<SpriteLibrary>();
  for (std::string_view a : equipment::kArmaduras) {
    std::string n(a);
    lib->entries["brazo_izq"][n] = "L_shoulder." + n;
    lib->entries["brazo_der"][n] = "R_shoulder." + n;
  }
  // Adds this name to the two shoulder categories only, giving for example "L_shoulder.plomo";
  // assigning by key means a repeated name just overwrites its entry.
  for (const char* n : {"plomo"}) {
    lib->entries["brazo_izq"][n] = std::string("L_shoulder.") + n;
    lib->entries["brazo_der"][n] = std::string("R_shoulder.") + n;
  }
  for (std::string_view h : equipment::kCascos) lib->entries["helmet"][std::string(h)] = "headgear." + std::string(h);
  auto* health = p->AddComponent<Health>();
  health->InitialHealth = health->MaximumHealth = health->CurrentHealth = s.health;
  health->DestroyOnDeath = false;
  auto* hurt = p->AddComponent<FeedbackPlayer>();
  hurt->items.push_back(FeedbackSound{"sfx_hit", 0.8f});
  hurt->items.push_back(FeedbackCameraShake{0.15f, 0.2f});
  health->DamageFeedbacks = hurt;
  p->AddComponent<Character>();
  p->AddComponent<CharacterHorizontalMovement>();
  auto* jump = p->AddComponent<CharacterJump>();
  // This is the second FeedbackPlayer on the same object, so each is handed over by pointer; a
  // lookup by type could not tell hurt from jump.
  auto* jumpFx = p->AddComponent<FeedbackPlayer>();
  jumpFx->items.push_back(FeedbackSound{"sfx_jump", 0.6f});
  jump->AbilityStartFeedbacks = jumpFx;
  p->AddComponent<CharacterWallClinging>();
  p->AddComponent<CharacterDash>();
  p->AddComponent<CharacterCrouch>();
  p->AddComponent<CharacterKnockback>();
  p->AddComponent<HeroAnimator>();

  // Equipment slots drawn at the body's anchor points (back to front).
  Attachment(p, "LeftShoulder", "lshoulder", 9);
  // The body draws at 10: the left shoulder at 9 falls behind it, and the slots from here on lie
  // in front.
  Attachment(p, "Chest", "chest", 11);
  Attachment(p, "RightShoulder", "rshoulder", 12);
  // Hair and helmet share the "head" point; the helmet's higher order makes it cover the hair.
  GameObject* hair = Attachment(p, "Hair", "head", 13);
  hair->GetComponent<SpriteRenderer>()->sprite = "hair";
  Attachment(p, "Helmet", "head", 14);
  Attachment(p, "Weapon", "hand", 15);

  // Spells and weapons (the level's fights).
  AddPlayerCombat(ctx, p);
  // Set only after AddPlayerCombat, which therefore has to use the object it is passed. A second
  // player in the map would replace the first here.
  ctx.player = p;
  return p;
}

}  // namespace

void RegisterPlayerPrefabs(std::map<std::string, ObjectFactory>& f) {
  // The property reader is left unnamed because the map object contributes only its position.
  f["player"] = [](LevelContext& ctx, const TiledObject& o, PropertyReader&) {
    BuildPlayer(ctx, ObjectPosition(*ctx.map, o), PlayerSettings{});
  };
}

}  // namespace tazu

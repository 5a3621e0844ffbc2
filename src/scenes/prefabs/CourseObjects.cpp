#include <sstream>

#include "platform/framework/CheckPoint.h"
#include "platform/framework/MovingPlatform.h"
#include "scenes/prefabs/Prefabs.h"

namespace tazu {

using namespace tz;

namespace {

// "dx,dy;dx,dy;..." in tiles from the platform's start.
std::vector<Vec3> ParsePath(const std::string& text, PropertyReader& r) {
  std::vector<Vec3> out;
  std::stringstream ss(text);
  std::string item;
  while (std::getline(ss, item, ';')) {
    float x = 0, y = 0;
    char comma = 0;
    std::stringstream is(item);
    if (!(is >> x >> comma >> y) || comma != ',') throw r.Error("Path", "expected \"dx,dy;dx,dy\", got \"" + text + "\"");
    out.push_back({x, y, 0});
  }
  if (out.size() < 2) throw r.Error("Path", "needs at least two points");
  return out;
}

}  // namespace

void RegisterCourseObjectPrefabs(std::map<std::string, ObjectFactory>& f) {
  f["checkpoint"] = [](LevelContext& ctx, const TiledObject& o, PropertyReader& r) {
    GameObject* k = ctx.engine->CreateObject(o.name.empty() ? "Checkpoint" : o.name);
    k->SetPosition(ObjectPosition(*ctx.map, o) + Vec3(0, 1, 0));
    auto* col = k->AddComponent<Collider2D>();
    col->isTrigger = true;
    col->size = {1, 2};
    auto* cp = k->AddComponent<CheckPoint>();
    std::string facing = r.StringOr("Facing", "right");
    if (facing != "right" && facing != "left") throw r.Error("Facing", "expected \"right\" or \"left\"");
    cp->FacingDirection = facing == "left" ? FacingDirection::Left : FacingDirection::Right;
    cp->CheckPointOrder = r.IntOr("Order", 0);
    if (o.name != "start") {
      GameObject* flag = SpriteChild(k, "Flag", "checkpoint.off", 2);
      flag->SetLocalPosition({0, -1, 0});
    }
    ctx.checkpoints.push_back(k);
  };
  f["moving_platform"] = [](LevelContext& ctx, const TiledObject& o, PropertyReader& r) {
    GameObject* p = ctx.engine->CreateObject("MovingPlatform");
    p->SetLayer(kLayerPlatforms);
    Vec3 pos = ObjectPosition(*ctx.map, o);
    p->SetPosition(pos + Vec3(1, -0.2f, 0));
    auto* col = p->AddComponent<Collider2D>();
    col->size = {3, 0.6f};
    auto* mp = p->AddComponent<MovingPlatform>();
    mp->PathElements = ParsePath(r.String("Path"), r);
    mp->Speed = r.FloatOr("Speed", 2);
    auto* sr = p->AddComponent<SpriteRenderer>();
    sr->sprite = "platform.moving";
    sr->offset = {-1.5f, -0.3f};
  };
  f["finish"] = [](LevelContext& ctx, const TiledObject& o, PropertyReader&) {
    GameObject* fo = AreaTrigger(ctx, o, "Finish");
    GameObject* arch = SpriteChild(fo, "Arch", "finish", 1);
    arch->SetLocalPosition({0, -ObjectWorldRect(*ctx.map, o).height / 2, 0});
    ctx.finish = fo;
  };
}

}  // namespace tazu

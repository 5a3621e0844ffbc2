// The castle's level objects: shelves that crumble under the player and come
// back, pendulum blades that swing across a corridor, and gates that open and
// shut on a clock.
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/framework/CharacterController.h"
#include "platform/framework/DamageOnTouch.h"
#include "platform/fx/FeedbackPlayer.h"
#include "scenes/prefabs/Prefabs.h"

namespace tazu {

using namespace tz;

namespace {

constexpr float kPi = 3.14159265f;

// A timed gate's tunables; "Height", "Open", "Closed" and "Phase" override them.
struct GateSettings {
  int height = 3;        // tiles
  float open = 1.5f;     // seconds it stays open
  float closed = 2.0f;   // seconds it stays shut
  float phase = 0;       // seconds the cycle is ahead
};

// A crumbling platform's tunables; "Width", "Delay" and "Respawn" override them.
struct CrumbleSettings {
  int width = 2;         // tiles
  float delay = 0.6f;    // seconds the player may stand on it before it falls
  float respawn = 3.0f;  // seconds until it is back
};

// A pendulum blade's tunables; "Length", "Angle", "Period", "Phase" and
// "Damage" override them.
struct BladeSettings {
  float length = 4;      // tiles from the pivot to the blade's centre
  float angle = 60;      // degrees either side of straight down
  float period = 2.4f;   // seconds for a full swing there and back
  float phase = 0;       // fraction of a period the swing is ahead
  int damage = 12;       // hit points taken on touch
  int links = 5;         // chain links drawn between pivot and blade
};

// The player's body, found when an object starts.
Collider2D* PlayerBody(Engine& e) {
  GameObject* p = e.Find("Player");
  return p ? p->GetComponent<Collider2D>() : nullptr;
}

// True when both colliders still exist and their boxes overlap (whether or not
// they are enabled): the player stands where the object would be solid.
bool InTheWay(const Ref<Collider2D>& object, const Ref<Collider2D>& player) {
  Collider2D* a = object.Get();
  Collider2D* b = player.Get();
  return a && b && a->Bounds().Overlaps(b->Bounds());
}

// A solid ledge that starts to shake once the player stands on it, gives way
// `delay` seconds later and is back `respawn` seconds after that (later if the
// player is where it would be). Leaving it while it shakes does not stop it.
class CrumblingPlatform : public Component {
 public:
  enum class State { Whole, Shaking, Fallen };
  float delay = 0.6f, respawn = 3.0f;
  Ref<Collider2D> solid;
  Ref<GameObject> art;  // the bricks, hidden while fallen
  Ref<FeedbackPlayer> breakFx;

  void Start() override {
    if (GameObject* p = engine().Find("Player")) _rider = p->GetComponent<CharacterController>();
    _player = PlayerBody(engine());
  }

  void Update() override {
    const float dt = engine().time().deltaTime;
    switch (_state) {
      case State::Whole:
        if (Carrying()) Enter(State::Shaking);
        break;
      case State::Shaking:
        _t += dt;
        if (GameObject* a = art.Get()) a->SetLocalPosition({(static_cast<int>(_t * 30) % 2 ? 1 : -1) / 16.0f, 0, 0});
        if (_t >= delay) Enter(State::Fallen);
        break;
      case State::Fallen:
        _t += dt;
        // It never comes back around the player: it waits until they are out of its way.
        if (_t >= respawn && !InTheWay(solid, _player)) Enter(State::Whole);
        break;
    }
  }

 private:
  bool Carrying() const {
    CharacterController* c = _rider.Get();
    Collider2D* me = solid.Get();
    return c && me && c->state().isGrounded && c->state().standingOn == me;
  }

  void Enter(State s) {
    _state = s;
    _t = 0;
    GameObject* a = art.Get();
    if (a) a->SetLocalPosition({0, 0, 0});
    if (Collider2D* c = solid.Get()) c->SetEnabled(s != State::Fallen);
    if (a) a->SetActive(s != State::Fallen);
    if (a)
      for (GameObject* brick : a->children())
        if (auto* sr = brick->GetComponent<SpriteRenderer>()) sr->sprite = s == State::Shaking ? "crumble.1" : "crumble.0";
    if (s == State::Fallen)
      if (FeedbackPlayer* fx = breakFx.Get()) fx->PlayFeedbacks();
  }

  State _state = State::Whole;
  float _t = 0;
  Ref<CharacterController> _rider;
  Ref<Collider2D> _player;
};

// Swings its object along an arc under `pivot`: the angle from straight down
// follows a sine of the level's time, so every blade of a level keeps its
// beat. The chain links are spread along the arm.
class SwingingBlade : public Component {
 public:
  Vec3 pivot;
  BladeSettings s;
  std::vector<Ref<GameObject>> links;

  void Start() override { Place(); }
  void Update() override {
    _t += engine().time().deltaTime;
    Place();
  }

  // The blade's angle from straight down, in radians, at `t` seconds.
  static float AngleAt(const BladeSettings& s, float t) {
    return s.angle * kPi / 180 * std::sin(2 * kPi * (t / s.period + s.phase));
  }

 private:
  void Place() {
    const float a = AngleAt(s, _t);
    const Vec3 arm{std::sin(a) * s.length, -std::cos(a) * s.length, 0};
    gameObject()->SetPosition(pivot + arm);
    for (size_t i = 0; i < links.size(); ++i)
      if (GameObject* l = links[i].Get()) {
        const float f = static_cast<float>(i + 1) / static_cast<float>(links.size() + 1);
        l->SetPosition(pivot + arm * f);
      }
  }

  float _t = 0;
};

// A portcullis that is shut for `closed` seconds, then open for `open`
// seconds, over and over from the level's start. It slides up as it opens and
// down as it shuts; it is solid only while shut, and never shuts on the player.
class TimedGate : public Component {
 public:
  GateSettings s;
  Ref<Collider2D> solid;
  Ref<GameObject> art;
  static constexpr float kSlide = 0.25f;  // seconds the bars take to move

  void Start() override {
    _t = std::fmod(s.phase, s.open + s.closed);
    _player = PlayerBody(engine());
  }
  void Update() override {
    const float cycle = s.open + s.closed;
    // While it is about to shut with the player under it, its clock waits.
    const bool shutting = _t >= cycle - kSlide;
    if (!(shutting && InTheWay(solid, _player))) _t += engine().time().deltaTime;
    if (_t >= cycle) _t -= cycle;
    _open = _t >= s.closed;
    if (Collider2D* c = solid.Get()) c->SetEnabled(!_open);
    // The bars: up over kSlide after opening, down over kSlide before shutting.
    const float lift = _open ? std::clamp(std::min(_t - s.closed, cycle - _t) / kSlide, 0.0f, 1.0f) : 0.0f;
    if (GameObject* a = art.Get()) a->SetLocalPosition({0, lift * (s.height - 0.25f), 0});
  }

 private:
  float _t = 0;
  bool _open = false;
  Ref<Collider2D> _player;
};

CrumbleSettings ReadCrumble(PropertyReader& r) {
  CrumbleSettings s;
  s.width = r.IntOr("Width", s.width);
  if (s.width < 1 || s.width > 8) throw r.Error("Width", "expected 1 to 8 tiles");
  s.delay = r.FloatOr("Delay", s.delay);
  if (s.delay < 0.2f) throw r.Error("Delay", "expected at least 0.2 seconds");
  s.respawn = r.FloatOr("Respawn", s.respawn);
  if (s.respawn < 0.5f) throw r.Error("Respawn", "expected at least 0.5 seconds");
  return s;
}

BladeSettings ReadBlade(PropertyReader& r) {
  BladeSettings s;
  s.length = r.FloatOr("Length", s.length);
  if (s.length < 1 || s.length > 12) throw r.Error("Length", "expected 1 to 12 tiles");
  s.angle = r.FloatOr("Angle", s.angle);
  if (s.angle < 0 || s.angle > 85) throw r.Error("Angle", "expected 0 to 85 degrees");
  s.period = r.FloatOr("Period", s.period);
  if (s.period < 0.8f) throw r.Error("Period", "expected at least 0.8 seconds");
  s.phase = r.FloatOr("Phase", s.phase);
  s.damage = r.IntOr("Damage", s.damage);
  if (s.damage < 1) throw r.Error("Damage", "expected a positive damage");
  return s;
}

GateSettings ReadGate(PropertyReader& r) {
  GateSettings s;
  s.height = r.IntOr("Height", s.height);
  if (s.height < 1 || s.height > 8) throw r.Error("Height", "expected 1 to 8 tiles");
  s.open = r.FloatOr("Open", s.open);
  if (s.open < 0.5f) throw r.Error("Open", "expected at least 0.5 seconds");
  s.closed = r.FloatOr("Closed", s.closed);
  if (s.closed < 0.5f) throw r.Error("Closed", "expected at least 0.5 seconds");
  s.phase = r.FloatOr("Phase", s.phase);
  if (s.phase < 0) throw r.Error("Phase", "expected 0 or more seconds");
  return s;
}

}  // namespace

void RegisterCastlePrefabs(std::map<std::string, ObjectFactory>& f) {
  f["crumble_platform"] = [](LevelContext& ctx, const TiledObject& o, PropertyReader& r) {
    // The object marks the bottom centre of the ledge's leftmost cell; the
    // ledge is the top half of `Width` cells from there.
    const CrumbleSettings s = ReadCrumble(r);
    const Vec3 cell = ObjectPosition(*ctx.map, o);
    GameObject* p = ctx.engine->CreateObject(o.name.empty() || o.name == o.type ? "Crumble" : o.name);
    p->SetLayer(kLayerPlatforms);
    p->SetPosition({cell.x + (s.width - 1) / 2.0f, cell.y + 0.75f, 0});
    auto* col = p->AddComponent<Collider2D>();
    col->size = {static_cast<float>(s.width), 0.5f};
    GameObject* art = ctx.engine->CreateObject("Bricks", p);
    for (int i = 0; i < s.width; ++i) {
      GameObject* b = SpriteChild(art, "Brick", "crumble.0", 2);
      b->SetLocalPosition({i - s.width / 2.0f, -0.25f, 0});
    }
    auto* fx = p->AddComponent<FeedbackPlayer>();
    fx->items.push_back(FeedbackParticles{"crumble.bit", 4 * s.width, 2.5f, 0.5f});
    fx->items.push_back(FeedbackSound{"sfx_hit", 0.5f});
    auto* c = p->AddComponent<CrumblingPlatform>();
    c->delay = s.delay;
    c->respawn = s.respawn;
    c->solid = col;
    c->art = art;
    c->breakFx = fx;
  };

  f["blade"] = [](LevelContext& ctx, const TiledObject& o, PropertyReader& r) {
    // The object marks the pivot (a point in the ceiling); the blade hangs
    // `Length` tiles below it.
    const BladeSettings s = ReadBlade(r);
    Engine& e = *ctx.engine;
    const Vec3 pivot = ObjectPosition(*ctx.map, o);
    GameObject* mount = e.CreateObject("BladeMount");
    mount->SetPosition(pivot);
    SpriteChild(mount, "Bolt", "blade.pivot", 3);
    GameObject* b = e.CreateObject(o.name.empty() || o.name == o.type ? "Blade" : o.name);
    b->SetLayer(kLayerHazards);
    auto* col = b->AddComponent<Collider2D>();
    col->isTrigger = true;
    col->size = {1.1f, 0.7f};
    auto* dmg = b->AddComponent<DamageOnTouch>();
    dmg->DamageCaused = s.damage;
    dmg->TargetLayerMask = 1u << kLayerPlayer;
    dmg->DamageCausedKnockbackForce = {8, 6};
    GameObject* art = SpriteChild(b, "Edge", "blade", 4);
    art->SetLocalPosition({0, 0, 0});
    auto* swing = b->AddComponent<SwingingBlade>();
    swing->pivot = pivot;
    swing->s = s;
    for (int i = 0; i < s.links; ++i) swing->links.emplace_back(SpriteChild(mount, "Link", "blade.link", 3));
  };

  f["timed_gate"] = [](LevelContext& ctx, const TiledObject& o, PropertyReader& r) {
    // The object marks the bottom centre of the gate's lowest cell; the gate
    // fills `Height` cells up from there.
    const GateSettings s = ReadGate(r);
    const Vec3 foot = ObjectPosition(*ctx.map, o);
    GameObject* g = ctx.engine->CreateObject(o.name.empty() || o.name == o.type ? "Gate" : o.name);
    g->SetLayer(kLayerPlatforms);
    g->SetPosition({foot.x, foot.y + s.height / 2.0f, 0});
    auto* col = g->AddComponent<Collider2D>();
    col->size = {1, static_cast<float>(s.height)};
    GameObject* art = ctx.engine->CreateObject("Bars", g);
    for (int i = 0; i < s.height; ++i) {
      GameObject* b = SpriteChild(art, "Bar", i == 0 ? "gate.bottom" : "gate", 3);
      b->SetLocalPosition({-0.5f, i - s.height / 2.0f, 0});
    }
    auto* gate = g->AddComponent<TimedGate>();
    gate->s = s;
    gate->solid = col;
    gate->art = art;
  };
}

}  // namespace tazu

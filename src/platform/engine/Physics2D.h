#pragma once
// 2D collision: axis-aligned box colliders (solid or trigger), a grid of solid
// and one-way tiles, 32 physics layers with a collision matrix, kinematic
// bodies that move against solids, and trigger contacts reported on both sides
// after every body has moved.
#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace tz {

class Body2D;

class Collider2D : public Component {
 public:
  Vec2 size{1, 1};     // world units
  Vec2 offset{0, 0};   // centre offset from the object's position
  bool isTrigger = false;
  bool oneWay = false;  // a solid that only blocks from above

  Rect Bounds() const;
  void OnEnable() override;
  void OnDisable() override;
  // The body on the same object, if any (moving platforms carry riders by it).
  Body2D* body() const { return _body; }

 private:
  friend class Physics2D;
  friend class Body2D;
  Body2D* _body = nullptr;
  bool _registered = false;
  size_t _index = SIZE_MAX;  // slot in the physics collider list
};

enum class TileKind : uint8_t { Empty = 0, Solid = 1, OneWay = 2 };

// Whole cell index at or below v, clamped to +-2^30 so that far-away or
// non-finite coordinates never overflow an int (NaN gives the low end).
inline int CellFloor(float v) {
  constexpr float kLimit = 1073741824.0f;  // 2^30
  if (!(v > -kLimit)) return -(1 << 30);  // also NaN
  if (v >= kLimit) return 1 << 30;
  // floor without a library call: truncate, then step down for negatives.
  const int i = static_cast<int>(v);
  return v < static_cast<float>(i) ? i - 1 : i;
}

// Solid tiles of the loaded level. Cell (cx, cy) covers
// [origin.x + cx, origin.x + cx + 1) x [origin.y + cy, origin.y + cy + 1), y up.
struct TileGrid {
  int width = 0, height = 0;
  Vec2 origin{0, 0};
  std::vector<TileKind> cells;
  void Resize(int w, int h) { width = w; height = h; cells.assign(static_cast<size_t>(w) * h, TileKind::Empty); }
  TileKind At(int cx, int cy) const {
    if (cx < 0 || cy < 0 || cx >= width || cy >= height) return TileKind::Empty;
    return cells[static_cast<size_t>(cy) * width + cx];
  }
  void Set(int cx, int cy, TileKind k) {
    if (cx < 0 || cy < 0 || cx >= width || cy >= height) return;
    cells[static_cast<size_t>(cy) * width + cx] = k;
  }
};

// What a move ran into.
struct MoveResult {
  bool below = false, above = false, left = false, right = false;
  Collider2D* ground = nullptr;  // the solid collider stood on, if not a tile
};

// A body that the physics step moves. Subclasses (the platformer's controller,
// moving platforms, projectiles) override PhysicsStep; the default moves by
// velocity against solids.
class Body2D : public Component {
 public:
  Vec2 velocity{0, 0};   // units per second
  bool collides = true;  // false: moves through everything
  int order = 0;         // lower steps first (platforms before riders)

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  // Moves the body for one tick of dt seconds.
  virtual void PhysicsStep(float dt);
  // Displacement of the last step (riders read it from the platform).
  Vec2 lastDelta() const { return _lastDelta; }
  const MoveResult& lastMove() const { return _lastMove; }

 protected:
  friend class Physics2D;
  Collider2D* _collider = nullptr;
  Vec2 _lastDelta{0, 0};
  MoveResult _lastMove;
  bool _registered = false;
  size_t _index = SIZE_MAX;  // slot in the physics body list
};

class Physics2D {
 public:
  static constexpr int kLayers = 32;
  static constexpr float kSkin = 0.001f;

  Physics2D();
  TileGrid tiles;

  void SetLayerCollision(int a, int b, bool collide);
  bool LayersCollide(int a, int b) const;

  // Moves `self` (whose object is at the collider's owner) by delta against
  // solid tiles and solid colliders of colliding layers. One-way solids block
  // only a downward move that starts above them, unless dropThrough.
  MoveResult Move(Collider2D* self, Vec2 delta, bool dropThrough = false);
  // True when the rectangle overlaps a solid tile or a solid collider of a
  // layer that collides with `layer` (ignoring `ignore`).
  bool OverlapSolid(const Rect& r, int layer, const Collider2D* ignore = nullptr) const;
  // Solid tile kind at a world point.
  TileKind TileAt(Vec2 p) const;

  // The engine's step: bodies move, then trigger contacts are delivered.
  void Step(float dt);

  // Registration (done by the components).
  void AddCollider(Collider2D* c);
  void RemoveCollider(Collider2D* c);
  void AddBody(Body2D* b);
  void RemoveBody(Body2D* b);
  // Drops contacts of a collider that went away (no exit callbacks).
  void Clear();
  size_t ColliderCount() const { return _colliders.size(); }
  // Trigger pairs touching after the last step.
  size_t ContactCount() const { return _contacts.size(); }

 private:
  struct Contact {
    uint64_t key;  // ordered pair of handle slots + gens
    Ref<Collider2D> a, b;
    bool operator<(const Contact& o) const { return key < o.key; }
  };
  // A solid collider that may stop a move, with its bounds.
  struct Candidate {
    size_t index;  // place in _colliders: candidates are visited in list order
    const Collider2D* c;
    Rect r;
    bool cached;  // r holds the bounds taken at the start of the step
  };
  struct Boxed {
    Collider2D* c;
    Rect r;
  };
  // A solid that moves with a body: its bounds are taken again right after
  // that body steps. Without a single mover (bodies on several ancestors,
  // or one that joined during the step) they are read live.
  struct Riding {
    const GameObject* mover;
    Collider2D* c;
    Rect r;
  };
  void DeliverContacts();
  void BuildBroadphase();
  // Takes again the bounds of the solids that ride this body.
  void BodyMoved(const Body2D* b);
  // Solid colliders that may reach into [minX, maxX], in list order. Bounds of
  // colliders that cannot move during the step come from the step's cache.
  void GatherSolids(float minX, float maxX, std::vector<Candidate>& out) const;
  float SweepX(const Rect& r, float dx, const Collider2D* self) const;
  float SweepY(const Rect& r, float dy, const Collider2D* self, bool dropThrough, Collider2D** hit) const;

  std::array<std::bitset<kLayers>, kLayers> _matrix;
  std::vector<Collider2D*> _colliders;
  std::vector<Body2D*> _bodies;
  // A collider as the contact sweep reads it.
  struct Proxy {
    Rect r;
    Collider2D* c;
    const GameObject* owner;
    int layer;
    bool trigger;
  };
  struct SortKey {
    float minX;
    uint32_t index;
  };
  std::vector<Proxy> _scratch, _sorted;
  std::vector<SortKey> _order;
  std::vector<Contact> _contacts, _next;
  bool _bodiesDirty = false;

  // Broadphase of one step: solids that stay put while bodies move (sorted by
  // left edge; wide ones apart), and solids that move with a body or joined
  // during the step, whose bounds are read live.
  bool _inStep = false;
  std::vector<Boxed> _still;
  std::vector<Boxed> _stillWide;
  float _stillMaxW = 0;
  std::vector<Riding> _moving;  // sorted by mover
  std::vector<Collider2D*> _live;
  mutable std::vector<Candidate> _cands;
};

}  // namespace tz

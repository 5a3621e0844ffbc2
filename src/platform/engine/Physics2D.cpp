/*
 * Moves bodies against solid tiles and box colliders, then reports which trigger pairs began, kept
 * or stopped touching. Components register when enabled, and the step walks those lists: it
 * snapshots the boxes of solids, runs the active bodies in order, and refreshes the boxes riding
 * on a body right after it moves. A move resolves x first and then y, each query refilling one
 * shared candidate buffer. Outside a step the same queries read current bounds instead. Contacts
 * come last, by comparing this step's sorted pairs with the previous ones.
 */
#include "platform/engine/Physics2D.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace tz {

// --- Collider2D ---

Rect Collider2D::Bounds() const {
  Vec3 p = gameObject()->position();
  Vec3 s = gameObject()->lossyScale();
  // The size takes the absolute scale so a mirrored object keeps a positive box, while the offset
  // keeps the sign and flips sides. At x 10 with scale -2, size 1 and offset 0.5, the width is 2
  // and the centre 9, giving 8 to 10.
  Vec2 size2{size.x * std::fabs(s.x), size.y * std::fabs(s.y)};
  Vec2 off{offset.x * s.x, offset.y * s.y};
  return Rect::FromCenter(Vec2{p.x + off.x, p.y + off.y}, size2);
}

void Collider2D::OnEnable() {
  if (!_registered) {
    engine().physics().AddCollider(this);
    _registered = true;
  }
  // Body2D::OnEnable sets the same link from its side, so it is made whichever of the two is
  // enabled first.
  if (!_body) _body = gameObject()->GetComponent<Body2D>();
}

void Collider2D::OnDisable() {
  if (_registered) {
    engine().physics().RemoveCollider(this);
    _registered = false;
  }
}

// --- Body2D ---

void Body2D::Awake() { _collider = gameObject()->GetComponent<Collider2D>(); }

void Body2D::OnEnable() {
  if (!_collider) _collider = gameObject()->GetComponent<Collider2D>();
  if (_collider) _collider->_body = this;
  if (!_registered) {
    engine().physics().AddBody(this);
    _registered = true;
  }
}

void Body2D::OnDisable() {
  if (_registered) {
    engine().physics().RemoveBody(this);
    _registered = false;
  }
}

void Body2D::PhysicsStep(float dt) {
  Vec2 delta = velocity * dt;
  if (!collides || !_collider) {
    gameObject()->Translate(Vec3(delta));
    _lastDelta = delta;
    _lastMove = {};
    return;
  }
  Vec3 before = gameObject()->position();
  _lastMove = engine().physics().Move(_collider, delta);
  Vec3 after = gameObject()->position();
  // Measured from positions, not from velocity, so riders see the real travel: a body that asks
  // for 0.5 but is stopped after 0.2 reports 0.2.
  _lastDelta = Vec2{after.x - before.x, after.y - before.y};
}

// --- Physics2D ---

namespace {

// Solids wider than this are checked by every query instead of being placed
// in the sorted list, so one long wall does not widen every search.
constexpr float kWideSolid = 8.0f;
// Extra reach of a broadphase query beyond the move, in world units.
constexpr float kQueryMargin = 1.0f;

}  // namespace

Physics2D::Physics2D() {
  for (auto& row : _matrix) row.set();
  _colliders.reserve(1024);
  _bodies.reserve(256);
  _scratch.reserve(1024);
  _sorted.reserve(1024);
  _order.reserve(1024);
  _contacts.reserve(256);
  _next.reserve(256);
  _still.reserve(256);
  _moving.reserve(64);
  _cands.reserve(64);
}

void Physics2D::SetLayerCollision(int a, int b, bool collide) {
  if (a < 0 || b < 0 || a >= kLayers || b >= kLayers) return;
  _matrix[a][b] = collide;
  _matrix[b][a] = collide;
}

bool Physics2D::LayersCollide(int a, int b) const {
  if (a < 0 || b < 0 || a >= kLayers || b >= kLayers) return false;
  return _matrix[a][b];
}

void Physics2D::AddCollider(Collider2D* c) {
  c->_index = _colliders.size();
  _colliders.push_back(c);
  // Not in this step's broadphase: read live until the step ends.
  if (_inStep) _live.push_back(c);
}
// Removes in constant time by moving the last entry into the gap, which changes the list order.
// The slot check makes a second removal do nothing.
void Physics2D::RemoveCollider(Collider2D* c) {
  const size_t i = c->_index;
  if (i >= _colliders.size() || _colliders[i] != c) return;
  _colliders[i] = _colliders.back();
  _colliders[i]->_index = i;
  _colliders.pop_back();
  // Must come last: when c is itself the back entry, the lines above have just rewritten its
  // index.
  c->_index = SIZE_MAX;
}
void Physics2D::AddBody(Body2D* b) {
  b->_index = _bodies.size();
  _bodies.push_back(b);
  _bodiesDirty = true;
}
void Physics2D::RemoveBody(Body2D* b) {
  const size_t i = b->_index;
  // Leaves a hole instead of erasing, since Step may be walking this list by index; the next Step
  // closes it.
  if (i < _bodies.size() && _bodies[i] == b) _bodies[i] = nullptr;
  b->_index = SIZE_MAX;
  _bodiesDirty = true;
}

void Physics2D::Clear() {
  _contacts.clear();
  _next.clear();
}

TileKind Physics2D::TileAt(Vec2 p) const {
  return tiles.At(CellFloor(p.x - tiles.origin.x), CellFloor(p.y - tiles.origin.y));
}

// Asked again at query time, because a body's step may disable a collider or change its layer
// after the snapshot.
static bool SolidFor(const Collider2D* c, const Collider2D* self, int layer, const Physics2D& ph) {
  if (c == self || c->isTrigger || !c->IsActiveAndEnabled()) return false;
  if (self && c->gameObject() == self->gameObject()) return false;
  return ph.LayersCollide(layer, c->gameObject()->layer());
}

void Physics2D::BuildBroadphase() {
  _still.clear();
  _stillWide.clear();
  _moving.clear();
  _live.clear();
  _stillMaxW = 0;
  for (Collider2D* c : _colliders) {
    if (c->isTrigger || !c->IsActiveAndEnabled()) continue;
    // Bodies move their own object (and so its children) while stepping.
    const GameObject* mover = nullptr;
    // The count picks the list: with none the box holds for the whole step, with one it is
    // refreshed after that body moves, and with several it is read live.
    int movers = 0;
    for (const GameObject* o = c->gameObject(); o; o = o->parent())
      if (o->GetComponent<Body2D>()) {
        mover = o;
        ++movers;
      }
    Rect r = c->Bounds();
    if (movers == 1) {
      _moving.push_back({mover, c, r});
      continue;
    }
    if (movers > 1) {
      _live.push_back(c);
      continue;
    }
    // Written as a negated test so that NaN fails it too. A non-finite left edge could break the
    // order that the binary search relies on, so such boxes go to the list that is scanned in
    // full.
    if (!(std::isfinite(r.x) && r.w >= 0 && r.w <= kWideSolid)) {
      _stillWide.push_back({c, r});
    } else {
      _still.push_back({c, r});
      _stillMaxW = std::max(_stillMaxW, r.w);
    }
  }
  std::sort(_still.begin(), _still.end(), [](const Boxed& a, const Boxed& b) { return a.r.MinX() < b.r.MinX(); });
  std::sort(_moving.begin(), _moving.end(), [](const Riding& a, const Riding& b) {
    return std::less<const GameObject*>()(a.mover, b.mover);
  });
}

// Must run right after the body's step, so that bodies later in the order sweep against its new
// place. The search uses the same pointer order as the sort.
void Physics2D::BodyMoved(const Body2D* b) {
  const GameObject* o = b->gameObject();
  auto first = std::lower_bound(_moving.begin(), _moving.end(), o, [](const Riding& r, const GameObject* g) {
    return std::less<const GameObject*>()(r.mover, g);
  });
  for (auto it = first; it != _moving.end() && it->mover == o; ++it) it->r = it->c->Bounds();
}

void Physics2D::GatherSolids(float minX, float maxX, std::vector<Candidate>& out) const {
  out.clear();
  if (!_inStep || !std::isfinite(minX) || !std::isfinite(maxX)) {
    // Outside the step (or for a move with no sane extent) every collider counts.
    for (size_t i = 0; i < _colliders.size(); ++i) {
      const Collider2D* c = _colliders[i];
      if (!c->isTrigger) out.push_back({i, c, Rect{}, false});
    }
    return;
  }
  minX -= kQueryMargin;
  maxX += kQueryMargin;
  auto add = [&](const Collider2D* c, const Rect& r, bool cached) {
    // Colliders that left the list during the step are gone for the sweep too.
    if (c->_index < _colliders.size() && _colliders[c->_index] == c) out.push_back({c->_index, c, r, cached});
  };
  // The list is sorted by left edge, so the search backs up by the widest box. With minX 10 and a
  // widest box of 4 it starts at 6: a box starting further left ends before 10.
  auto first = std::lower_bound(_still.begin(), _still.end(), minX - _stillMaxW,
                                [](const Boxed& b, float v) { return b.r.MinX() < v; });
  for (auto it = first; it != _still.end() && it->r.MinX() <= maxX; ++it)
    if (it->r.MaxX() >= minX) add(it->c, it->r, true);
  for (const Boxed& b : _stillWide) add(b.c, b.r, true);
  for (const Riding& m : _moving)
    if (!(m.r.MaxX() < minX || m.r.MinX() > maxX) || !std::isfinite(m.r.x) || !(m.r.w >= 0)) add(m.c, m.r, true);
  for (const Collider2D* c : _live) add(c, Rect{}, false);
  // A collider removed and added back during the step can be listed twice. Sorting by index puts
  // such entries side by side for unique and keeps the visiting order of the full scan.
  std::sort(out.begin(), out.end(), [](const Candidate& a, const Candidate& b) { return a.index < b.index; });
  out.erase(std::unique(out.begin(), out.end(), [](const Candidate& a, const Candidate& b) { return a.index == b.index; }),
            out.end());
}

bool Physics2D::OverlapSolid(const Rect& r, int layer, const Collider2D* ignore) const {
  // The skin shrinks the box so that touching a tile does not count: edges at 3.0 and 4.0 with
  // origin 0 become 3.001 and 3.999, so only cell 3 is read.
  const int x0 = std::max(CellFloor(r.MinX() + kSkin - tiles.origin.x), 0);
  const int x1 = std::min(CellFloor(r.MaxX() - kSkin - tiles.origin.x), tiles.width - 1);
  const int y0 = std::max(CellFloor(r.MinY() + kSkin - tiles.origin.y), 0);
  const int y1 = std::min(CellFloor(r.MaxY() - kSkin - tiles.origin.y), tiles.height - 1);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x)
      if (tiles.At(x, y) == TileKind::Solid) return true;
  GatherSolids(r.MinX(), r.MaxX(), _cands);
  for (const Candidate& k : _cands) {
    const Collider2D* c = k.c;
    if (c->oneWay || !SolidFor(c, ignore, layer, *this)) continue;
    if ((k.cached ? k.r : c->Bounds()).Overlaps(r)) return true;
  }
  return false;
}

// Returns how much of dx is free, with the same sign or zero. The allowance starts at dx, and each
// obstacle, tile or collider, can only shorten it.
float Physics2D::SweepX(const Rect& r, float dx, const Collider2D* self) const {
  if (dx == 0) return 0;
  int layer = self ? self->gameObject()->layer() : 0;
  float allowed = dx;
  // Rows and columns outside the grid hold no tiles: the scans stay inside it.
  const int y0 = std::max(CellFloor(r.MinY() + kSkin - tiles.origin.y), 0);
  const int y1 = std::min(CellFloor(r.MaxY() - kSkin - tiles.origin.y), tiles.height - 1);
  if (dx > 0) {
    // Begins one column past the leading edge, so a tile already overlapped does not hold the
    // body. With origin 0, right edge 2.0 and dx 1.5, columns 2 and 3 are read; a wall in column 3
    // leaves 3 - 2 = 1.0.
    const int xa = std::max(CellFloor(r.MaxX() - kSkin - tiles.origin.x) + 1, 0);
    const int xb = std::min(CellFloor(r.MaxX() + dx - tiles.origin.x), tiles.width - 1);
    for (int x = xa; x <= xb; ++x)
      for (int y = y0; y <= y1; ++y)
        if (tiles.At(x, y) == TileKind::Solid) {
          allowed = std::min(allowed, tiles.origin.x + x - r.MaxX());
          x = xb + 1;
          break;
        }
  } else {
    const int xa = std::min(CellFloor(r.MinX() + kSkin - tiles.origin.x) - 1, tiles.width - 1);
    const int xb = std::max(CellFloor(r.MinX() + dx - tiles.origin.x), 0);
    for (int x = xa; x >= xb; --x)
      for (int y = y0; y <= y1; ++y)
        if (tiles.At(x, y) == TileKind::Solid) {
          allowed = std::max(allowed, tiles.origin.x + x + 1 - r.MinX());
          x = xb - 1;
          break;
        }
  }
  GatherSolids(r.MinX() + std::min(dx, 0.0f), r.MaxX() + std::max(dx, 0.0f), _cands);
  for (const Candidate& k : _cands) {
    const Collider2D* c = k.c;
    if (c->oneWay || !SolidFor(c, self, layer, *this)) continue;
    Rect o = k.cached ? k.r : c->Bounds();
    // Needs more than a skin of shared height, otherwise the floor a body rests on could act as a
    // wall.
    if (!(o.MinY() < r.MaxY() - kSkin && r.MinY() + kSkin < o.MaxY())) continue;
    if (dx > 0 && o.MinX() >= r.MaxX() - kSkin && o.MinX() < r.MaxX() + allowed)
      allowed = std::min(allowed, o.MinX() - r.MaxX());
    if (dx < 0 && o.MaxX() <= r.MinX() + kSkin && o.MaxX() > r.MinX() + allowed)
      allowed = std::max(allowed, o.MaxX() - r.MinX());
  }
  // An edge up to a skin inside a solid gives a gap of the wrong sign, such as 5 - 5.0005, and the
  // clamp stops that from pushing the body back.
  if (dx > 0) allowed = std::max(0.0f, allowed);
  else allowed = std::min(0.0f, allowed);
  return allowed;
}

// Works as SweepX does, but a downward move can also land on one-way solids. A caller that passes
// hit must set *hit to null first.
float Physics2D::SweepY(const Rect& r, float dy, const Collider2D* self, bool dropThrough, Collider2D** hit) const {
  if (dy == 0) return 0;
  int layer = self ? self->gameObject()->layer() : 0;
  float allowed = dy;
  const int x0 = std::max(CellFloor(r.MinX() + kSkin - tiles.origin.x), 0);
  const int x1 = std::min(CellFloor(r.MaxX() - kSkin - tiles.origin.x), tiles.width - 1);
  if (dy > 0) {
    const int ya = std::max(CellFloor(r.MaxY() - kSkin - tiles.origin.y) + 1, 0);
    const int yb = std::min(CellFloor(r.MaxY() + dy - tiles.origin.y), tiles.height - 1);
    for (int y = ya; y <= yb; ++y)
      for (int x = x0; x <= x1; ++x)
        if (tiles.At(x, y) == TileKind::Solid) {
          allowed = std::min(allowed, tiles.origin.y + y - r.MaxY());
          y = yb + 1;
          break;
        }
  } else {
    // With origin 0, bottom 3.0 and dy -1.5, rows 2 and 1 are read from the top; a solid tile in
    // row 1 has its top at 2, so the allowance becomes -1.0.
    const int ya = std::min(CellFloor(r.MinY() + kSkin - tiles.origin.y) - 1, tiles.height - 1);
    const int yb = std::max(CellFloor(r.MinY() + dy - tiles.origin.y), 0);
    for (int y = ya; y >= yb; --y)
      for (int x = x0; x <= x1; ++x) {
        TileKind k = tiles.At(x, y);
        float top = tiles.origin.y + y + 1;
        if (k == TileKind::Solid || (k == TileKind::OneWay && !dropThrough && r.MinY() >= top - kSkin * 4)) {
          allowed = std::max(allowed, top - r.MinY());
          y = yb - 1;
          break;
        }
      }
  }
  GatherSolids(r.MinX(), r.MaxX(), _cands);
  for (const Candidate& k : _cands) {
    const Collider2D* c = k.c;
    if (!SolidFor(c, self, layer, *this)) continue;
    Rect o = k.cached ? k.r : c->Bounds();
    if (!(o.MinX() < r.MaxX() - kSkin && r.MinX() + kSkin < o.MaxX())) continue;
    if (dy > 0 && !c->oneWay && o.MinY() >= r.MaxY() - kSkin && o.MinY() < r.MaxY() + allowed)
      allowed = std::min(allowed, o.MinY() - r.MaxY());
    // Tops up to four skins above the feet still count as floor. Each accepted top is higher than
    // the reach so far, so the last hit written is the highest one.
    if (dy < 0 && o.MaxY() <= r.MinY() + kSkin * 4 && o.MaxY() > r.MinY() + allowed) {
      if (c->oneWay && dropThrough) continue;
      allowed = std::max(allowed, o.MaxY() - r.MinY());
      if (hit) *hit = const_cast<Collider2D*>(c);
    }
  }
  if (hit && *hit) {
    // Keep the hit only if it is what actually stopped the move.
    Rect o = (*hit)->Bounds();
    if (std::fabs(o.MaxY() - (r.MinY() + allowed)) > kSkin * 4) *hit = nullptr;
  }
  if (dy > 0) allowed = std::max(0.0f, allowed);
  else allowed = std::min(0.0f, allowed);
  return allowed;
}

MoveResult Physics2D::Move(Collider2D* self, Vec2 delta, bool dropThrough) {
  MoveResult res;
  if (!self) return res;
  Rect r = self->Bounds();
  float dx = SweepX(r, delta.x, self);
  if (delta.x > 0 && dx < delta.x - 1e-6f) res.right = true;
  if (delta.x < 0 && dx > delta.x + 1e-6f) res.left = true;
  // The y sweep starts from where x ended, so a fall beside a ledge is tested against the columns
  // reached after the sideways move.
  r.x += dx;
  Collider2D* hit = nullptr;
  float dy = SweepY(r, delta.y, self, dropThrough, &hit);
  if (delta.y < 0 && dy > delta.y + 1e-6f) {
    res.below = true;
    res.ground = hit;
  }
  if (delta.y > 0 && dy < delta.y - 1e-6f) res.above = true;
  // A body that stays put is not moved at all, so it never drifts by rounding.
  if (dx != 0 || dy != 0) self->gameObject()->Translate(Vec3(dx, dy, 0));
  return res;
}

void Physics2D::Step(float dt) {
  if (_bodiesDirty) {
    _bodies.erase(std::remove(_bodies.begin(), _bodies.end(), nullptr), _bodies.end());
    // Stable insertion sort: the list is nearly in order already (bodies come
    // and go a few at a time) and, unlike std::stable_sort, it needs no buffer.
    for (size_t i = 1; i < _bodies.size(); ++i) {
      Body2D* b = _bodies[i];
      size_t j = i;
      for (; j > 0 && b->order < _bodies[j - 1]->order; --j) _bodies[j] = _bodies[j - 1];
      _bodies[j] = b;
    }
    for (size_t i = 0; i < _bodies.size(); ++i) _bodies[i]->_index = i;
    _bodiesDirty = false;
  }
  BuildBroadphase();
  _inStep = true;
  // Fixed before the loop, so a body enabled by another body's step first moves on the next tick.
  const size_t n = _bodies.size();
  for (size_t i = 0; i < n; ++i) {
    Body2D* b = _bodies[i];
    if (b && b->IsActiveAndEnabled()) {
      b->PhysicsStep(dt);
      BodyMoved(b);
    }
  }
  // Turned off before the callbacks, because handlers may move objects and their queries must then
  // read current bounds.
  _inStep = false;
  _moving.clear();
  _live.clear();
  DeliverContacts();
}

void Physics2D::DeliverContacts() {
  _scratch.clear();
  // Bounds once per collider: nothing moves while the pairs are found. A box
  // with a NaN in it overlaps nothing.
  for (Collider2D* c : _colliders) {
    if (!c->IsActiveAndEnabled()) continue;
    const Rect r = c->Bounds();
    if (std::isnan(r.x) || std::isnan(r.y) || std::isnan(r.w) || std::isnan(r.h)) continue;
    const GameObject* o = c->gameObject();
    _scratch.push_back({r, c, o, o->layer(), c->isTrigger});
  }
  // Sort and sweep along x. Small keys sort faster than whole proxies; the
  // proxies are then laid out in that order for the sweep.
  _order.clear();
  for (size_t i = 0; i < _scratch.size(); ++i) _order.push_back({_scratch[i].r.MinX(), static_cast<uint32_t>(i)});
  std::sort(_order.begin(), _order.end(), [](const SortKey& a, const SortKey& b) { return a.minX < b.minX; });
  _sorted.clear();
  for (const SortKey& k : _order) _sorted.push_back(_scratch[k.index]);
  _next.clear();
  for (size_t i = 0; i < _sorted.size(); ++i) {
    const Proxy& pa = _sorted[i];
    const Rect& ra = pa.r;
    const float maxX = ra.MaxX();
    const std::bitset<kLayers>* meets = pa.layer >= 0 && pa.layer < kLayers ? &_matrix[pa.layer] : nullptr;
    for (size_t j = i + 1; j < _sorted.size(); ++j) {
      const Proxy& pb = _sorted[j];
      const Rect& rb = pb.r;
      // Entries are sorted by left edge, so no later one can reach this box either.
      if (rb.MinX() >= maxX) break;
      // Cheapest tests first: most neighbours along x are on layers that never meet.
      if (!meets || pb.layer < 0 || pb.layer >= kLayers || !(*meets)[pb.layer]) continue;
      if (!pa.trigger && !pb.trigger) continue;
      if (!ra.Overlaps(rb)) continue;
      if (pa.owner == pb.owner) continue;
      Collider2D* a = pa.c;
      Collider2D* b = pb.c;
      // Ordering by slot gives a pair one key whichever box the sweep met first: slots 3 and 7 put
      // 3 in the high half and 7 in the low half.
      Collider2D* lo = a->HandleSlot() < b->HandleSlot() ? a : b;
      Collider2D* hi = lo == a ? b : a;
      uint64_t key = (static_cast<uint64_t>(lo->HandleSlot()) << 32) | hi->HandleSlot();
      _next.push_back({key, Ref<Collider2D>(lo), Ref<Collider2D>(hi)});
    }
  }
  std::sort(_next.begin(), _next.end());
  auto deliver = [](Collider2D* self, Collider2D* other, int kind) {
    GameObject* o = self->gameObject();
    auto& comps = o->components();
    for (size_t k = 0; k < comps.size(); ++k) {
      Component* c = comps[k].get();
      if (!c->IsActiveAndEnabled()) continue;
      if (kind == 0) c->OnTriggerEnter2D(other);
      else if (kind == 1) c->OnTriggerStay2D(other);
      else c->OnTriggerExit2D(other);
    }
  };
  // Merge the sorted old and new contact lists: enter, stay, exit.
  size_t i = 0, j = 0;
  auto fire = [&](const Contact& ct, int kind) {
    Collider2D* a = ct.a.Get();
    Collider2D* b = ct.b.Get();
    if (!a || !b) return;
    // Exits go out even when a collider has been disabled, so a handler can undo what its enter
    // did; enters and stays need both sides active.
    if (kind != 2 && (!a->IsActiveAndEnabled() || !b->IsActiveAndEnabled())) return;
    deliver(a, b, kind);
    // Looked up again because the first side's handler may have destroyed either collider.
    if (ct.a.Get() && ct.b.Get()) deliver(b, a, kind);
  };
  // Contacts are copied before callbacks run: handlers never touch these lists.
  while (i < _contacts.size() || j < _next.size()) {
    // Both lists are in key order, so one pass pairs them. Old keys 2 and 5 against new keys 5 and
    // 9 give an exit for 2, a stay for 5 and an enter for 9.
    if (j >= _next.size() || (i < _contacts.size() && _contacts[i].key < _next[j].key)) {
      fire(_contacts[i++], 2);
    } else if (i >= _contacts.size() || _next[j].key < _contacts[i].key) {
      fire(_next[j++], 0);
    } else {
      // Same slots: a reused slot with a new generation counts as new.
      if (_contacts[i].a == _next[j].a && _contacts[i].b == _next[j].b) fire(_next[j], 1);
      else fire(_next[j], 0);
      ++i;
      ++j;
    }
  }
  _contacts.swap(_next);
}

}  // namespace tz

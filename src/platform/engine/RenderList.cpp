#include "platform/engine/RenderList.h"

#include <algorithm>
#include <numeric>

#include "platform/engine/Engine.h"
#include "platform/engine/Ui.h"

namespace tz {

namespace {

template <class T>
void EraseOne(std::vector<T>& v, const T& x) {
  auto it = std::find(v.begin(), v.end(), x);
  if (it != v.end()) v.erase(it);  // keeps the others' order
}

template <class T>
void AddOnce(std::vector<T>& v, const T& x) {
  if (std::find(v.begin(), v.end(), x) == v.end()) v.push_back(x);
}

// Compares addresses, not values. An object that is not found yields 0, the same as the first
// element.
template <class C>
uint32_t IndexOf(const std::vector<C>& v, const void* x) {
  for (size_t i = 0; i < v.size(); ++i)
    if (&*v[i] == x) return static_cast<uint32_t>(i);
  return 0;
}

}  // namespace

void RenderList::Add(Component* c, Kind kind) {
  if (!_slot.emplace(c, _world.size()).second) return;
  _world.push_back({c, kind});
  _added = true;
}

void RenderList::Remove(Component* c) {
  auto it = _slot.find(c);
  if (it == _slot.end()) return;
  // The place is left empty and closed up on the next read: removing many
  // (a scene unloading) stays linear, and the others keep their order.
  _world[it->second].c = nullptr;
  _slot.erase(it);
  ++_holes;
}

void RenderList::Compact() {
  if (_holes == 0) return;
  std::erase_if(_world, [](const Item& i) { return i.c == nullptr; });
  _holes = 0;
  for (size_t i = 0; i < _world.size(); ++i) _slot[_world[i].c] = i;
}

void RenderList::AddCanvas(Canvas* c) {
  AddOnce(_canvases, c);
  _canvasAdded = true;
}
// The cached root list must drop the pointer too, since RootCanvases() may return that list
// without rebuilding it.
void RenderList::RemoveCanvas(Canvas* c) {
  EraseOne(_canvases, c);
  EraseOne(_rootCanvases, c);
}
void RenderList::AddCamera(Camera2D* c) { AddOnce(_cameras, c); }
// Order of enabling decides MainCamera(): a camera that is disabled and enabled again goes to the
// back.
void RenderList::RemoveCamera(Camera2D* c) { EraseOne(_cameras, c); }

void RenderList::IndexRoots(const Engine& engine) {
  _rootIndex.clear();
  const auto& roots = engine.roots();
  for (size_t i = 0; i < roots.size(); ++i) _rootIndex[roots[i]] = static_cast<uint32_t>(i);
}

const std::vector<RenderList::Item>& RenderList::World(const Engine& engine) {
  Compact();
  if (_added || _hierarchy != engine.hierarchyVersion()) Reorder(engine);
  return _world;
}

void RenderList::Reorder(const Engine& engine) {
  _added = false;
  _hierarchy = engine.hierarchyVersion();
  IndexRoots(engine);
  // A drawable's key: the sibling index + 1 of each object from its root down,
  // then 0 and its index among the object's components. Comparing keys gives
  // the order of a depth-first walk: an object's own components (0) before its
  // children (1 and up).
  const size_t n = _world.size();
  _keys.resize(n);
  // Each parent's children are numbered once, however many of them draw.
  _siblingIndex.clear();
  auto siblingIndex = [this](const GameObject* o) {
    auto it = _siblingIndex.find(o);
    if (it != _siblingIndex.end()) return it->second;
    const auto& children = o->parent()->children();
    for (size_t k = 0; k < children.size(); ++k) _siblingIndex.emplace(&*children[k], static_cast<uint32_t>(k));
    it = _siblingIndex.find(o);
    return it == _siblingIndex.end() ? 0u : it->second;
  };
  for (size_t i = 0; i < n; ++i) {
    std::vector<uint32_t>& key = _keys[i];
    key.clear();
    const GameObject* o = _world[i].c->gameObject();
    key.push_back(IndexOf(o->components(), _world[i].c));
    key.push_back(0);
    for (; o->parent(); o = o->parent()) key.push_back(siblingIndex(o) + 1);
    auto root = _rootIndex.find(o);
    key.push_back(root == _rootIndex.end() ? 0 : root->second + 1);
    std::reverse(key.begin(), key.end());
  }
  _perm.resize(n);
  std::iota(_perm.begin(), _perm.end(), 0u);
  std::sort(_perm.begin(), _perm.end(), [this](uint32_t a, uint32_t b) { return _keys[a] < _keys[b]; });
  std::vector<Item> sorted;
  sorted.reserve(n);
  for (uint32_t p : _perm) sorted.push_back(_world[p]);
  _world.swap(sorted);
  for (size_t i = 0; i < n; ++i) _slot[_world[i].c] = i;
}

const std::vector<Canvas*>& RenderList::RootCanvases(const Engine& engine) {
  if (!_canvasAdded && _canvasHierarchy == engine.hierarchyVersion()) return _rootCanvases;
  _canvasAdded = false;
  _canvasHierarchy = engine.hierarchyVersion();
  IndexRoots(engine);
  _rootCanvases.clear();
  for (Canvas* c : _canvases)
    if (_rootIndex.count(c->gameObject())) _rootCanvases.push_back(c);
  // Each canvas here passed the count() test above, so operator[] finds its entry and inserts
  // nothing.
  std::sort(_rootCanvases.begin(), _rootCanvases.end(),
            [this](Canvas* a, Canvas* b) { return _rootIndex[a->gameObject()] < _rootIndex[b->gameObject()]; });
  return _rootCanvases;
}

// --- the drawables join and leave their engine's list ---

void SpriteRenderer::OnEnable() { engine().Get<RenderList>().Add(this, RenderList::Kind::Sprite); }
void SpriteRenderer::OnDisable() {
  if (auto* l = engine().TryGet<RenderList>()) l->Remove(this);
}
void TileMapRenderer::OnEnable() { engine().Get<RenderList>().Add(this, RenderList::Kind::Tiles); }
void TileMapRenderer::OnDisable() {
  if (auto* l = engine().TryGet<RenderList>()) l->Remove(this);
}
// Canvas::OnEnable is in VirtualScreen.cpp: a canvas also takes its place for the screen's width.
void Canvas::OnDisable() {
  if (auto* l = engine().TryGet<RenderList>()) l->RemoveCanvas(this);
}
void Camera2D::OnEnable() { engine().Get<RenderList>().AddCamera(this); }
void Camera2D::OnDisable() {
  if (auto* l = engine().TryGet<RenderList>()) l->RemoveCamera(this);
}

}  // namespace tz

/*
 * Keeps the scene tree and derives world state from it. Only local position, angles and scale are
 * stored; the world values are worked out on demand by walking up the parents, so moving a parent
 * needs no update of its children. The active state is the exception: it is cached in each object
 * and pushed down the tree by RefreshActive, which SetActive and SetParent call. SetParent moves
 * an object between the child list of a parent and the engine's root list.
 */
#include "platform/engine/GameObject.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace tz {

const char* ShortTypeName(const std::type_info& t) {
  // Itanium mangled names: "4Foo" or "N2tz4FooE"; keep the last identifier.
  // The result is interned so callers may keep the pointer (for the whole
  // process: type names never change).
  static std::vector<std::unique_ptr<std::string>> interned;
  const char* m = t.name();
  std::string last;
  const char* p = m;
  if (*p == 'N') ++p;
  while (*p && *p != 'E') {
    if (!std::isdigit(static_cast<unsigned char>(*p))) break;
    // For "N2tz5InputE" the loop reads 2 and takes "tz", then reads 5 and takes "Input", and stops
    // at the E.
    int n = 0;
    while (std::isdigit(static_cast<unsigned char>(*p))) n = n * 10 + (*p++ - '0');
    if (static_cast<int>(std::strlen(p)) < n) break;
    last.assign(p, n);
    p += n;
  }
  // A name with no length prefix, such as that of a built-in type, is returned as it is.
  if (last.empty()) last = m;
  for (auto& s : interned)
    if (*s == last) return s->c_str();
  // Each string has its own heap allocation, so growth of the vector does not move the characters
  // callers point to.
  interned.push_back(std::make_unique<std::string>(last));
  return interned.back()->c_str();
}

GameObject::GameObject(Engine& engine, std::string name) : _engine(engine), _name(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer >= Physics2D::kLayers) {
    Debug::LogError("layer " + std::to_string(layer) + " out of range on \"" + _name + "\"");
    return;
  }
  _layer = layer;
}

void GameObject::SetActive(bool active) {
  if (_activeSelf == active) return;
  _activeSelf = active;
  RefreshActive(_parent ? _parent->_activeInHierarchy : true);
}

void GameObject::RefreshActive(bool parentActive) {
  bool now = parentActive && _activeSelf;
  // Stops where the effective state stays the same: a child switched off by its own flag, and all
  // below it, hears nothing when its parent toggles.
  if (now == _activeInHierarchy) return;
  _activeInHierarchy = now;
  if (now) _engine.NoteActivation();
  // Index loop: a callback may add components to this object.
  for (size_t i = 0; i < _components.size(); ++i) _engine.OnComponentActiveChanged(_components[i].get(), now);
  for (size_t i = 0; i < _children.size(); ++i) _children[i]->RefreshActive(now);
}

Vec3 GameObject::position() const {
  if (!_parent) return _localPosition;
  Vec3 ps = _parent->lossyScale();
  // Scale, then rotate, then translate: under an unrotated parent at x 10 with scale 2, local x 3
  // gives world x 16.
  Vec3 local{_localPosition.x * ps.x, _localPosition.y * ps.y, _localPosition.z * ps.z};
  return _parent->position() + RotateZ(local, _parent->eulerAngles().z);
}

void GameObject::SetPosition(Vec3 world) {
  if (!_parent) {
    _localPosition = world;
    return;
  }
  // Undoes position() in reverse order: world x 16 less 10 is 6, divided by scale 2 gives local x
  // 3.
  Vec3 rel = RotateZ(world - _parent->position(), -_parent->eulerAngles().z);
  Vec3 ps = _parent->lossyScale();
  // A parent scale of zero on an axis has no inverse, so the local coordinate there becomes 0
  // instead of infinity or NaN.
  auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
  _localPosition = {div(rel.x, ps.x), div(rel.y, ps.y), div(rel.z, ps.z)};
}

Vec3 GameObject::eulerAngles() const { return _parent ? _parent->eulerAngles() + _localEuler : _localEuler; }

void GameObject::SetEulerAngles(Vec3 world) {
  _localEuler = _parent ? world - _parent->eulerAngles() : world;
}

Vec3 GameObject::lossyScale() const {
  if (!_parent) return _localScale;
  Vec3 p = _parent->lossyScale();
  return {p.x * _localScale.x, p.y * _localScale.y, p.z * _localScale.z};
}

GameObject* GameObject::GetChild(int index) const {
  if (index < 0 || index >= childCount()) {
    Debug::LogError("child index " + std::to_string(index) + " out of range on \"" + _name + "\"");
    return nullptr;
  }
  return _children[index];
}

GameObject* GameObject::FindChild(std::string_view name) const {
  for (GameObject* c : _children)
    if (c->_name == name) return c;
  return nullptr;
}

bool GameObject::IsChildOf(const GameObject* ancestor) const {
  for (const GameObject* o = _parent; o; o = o->_parent)
    if (o == ancestor) return true;
  return false;
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
  if (parent == _parent) return;
  // A cycle would make the walks up the parent chain endless. IsChildOf starts at the parent, so
  // the object itself needs its own test.
  if (parent == this || (parent && parent->IsChildOf(this))) {
    Debug::LogError("cannot parent \"" + _name + "\" under its own child");
    return;
  }
  // Both must be read before _parent changes, since they are computed through the old parent.
  // Scale is not carried over, so lossyScale may differ afterwards.
  Vec3 worldPos = position();
  Vec3 worldEuler = eulerAngles();
  if (_parent) {
    auto& v = _parent->_children;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
  } else {
    auto& r = _engine._roots;
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
  }
  _parent = parent;
  ++_engine._hierarchyVersion;
  if (_parent) {
    _parent->_children.push_back(this);
  } else {
    _engine._roots.push_back(this);
  }
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetEulerAngles(worldEuler);
  }
  // The new parent may differ in active state from the old one.
  RefreshActive(_parent ? _parent->_activeInHierarchy : true);
}

void GameObject::Attach(std::unique_ptr<Component> c, const char* typeName) {
  Component* raw = c.get();
  // Owner and type name are set before the engine is given the component.
  raw->_owner = this;
  raw->_typeName = typeName;
  _components.push_back(std::move(c));
  _engine.RegisterComponent(raw);
}

}  // namespace tz

#pragma once
// A scene object: name, tag, physics layer, active flag, transform (position,
// rotation, scale, parent, children) and components. Owned by the engine;
// everyone else holds a Ref<GameObject>.
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"

namespace tz {

class Engine;

// Demangled-free class name for log lines: "N5tazu9TheManagerE" -> "TheManager".
const char* ShortTypeName(const std::type_info& t);

class GameObject : public Object {
 public:
  GameObject(Engine& engine, std::string name);
  ~GameObject() override;

  Engine& engine() const { return _engine; }
  const std::string& name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }
  const std::string& tag() const { return _tag; }
  void SetTag(std::string tag) { _tag = std::move(tag); }
  bool CompareTag(std::string_view t) const { return _tag == t; }
  int layer() const { return _layer; }
  void SetLayer(int layer);

  bool activeSelf() const { return _activeSelf; }
  bool activeInHierarchy() const { return _activeInHierarchy; }
  void SetActive(bool active);
  bool IsDestroyed() const { return _destroyPending; }

  // Transform. Positions and rotations are local to the parent unless named world.
  Vec3 localPosition() const { return _localPosition; }
  void SetLocalPosition(Vec3 p) { _localPosition = p; }
  Vec3 position() const;  // world
  void SetPosition(Vec3 world);
  Vec3 localEulerAngles() const { return _localEuler; }
  void SetLocalEulerAngles(Vec3 e) { _localEuler = e; }
  Vec3 eulerAngles() const;  // world (sum of the chain's angles)
  void SetEulerAngles(Vec3 world);
  Vec3 localScale() const { return _localScale; }
  void SetLocalScale(Vec3 s) { _localScale = s; }
  Vec3 lossyScale() const;
  void Translate(Vec3 d) { SetPosition(position() + d); }

  GameObject* parent() const { return _parent; }
  const std::vector<GameObject*>& children() const { return _children; }
  int childCount() const { return static_cast<int>(_children.size()); }
  // Child by index; nullptr (and a log line) when out of range.
  GameObject* GetChild(int index) const;
  // Direct child by name.
  GameObject* FindChild(std::string_view name) const;
  // Re-parents; keeps the world position when worldPositionStays.
  void SetParent(GameObject* parent, bool worldPositionStays = true);
  bool IsChildOf(const GameObject* ancestor) const;

  // Survives scene loads (only meaningful on a root object).
  void SetPersistent(bool p) { _persistent = p; }
  bool persistent() const { return _persistent; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c), ShortTypeName(typeid(T)));
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    for (auto& c : _components)
      if (!c->_destroyPending)
        if (auto* t = ComponentCast<T>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  void GetComponents(std::vector<T*>& out) const {
    for (auto& c : _components)
      if (!c->_destroyPending)
        if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
  }
  // Searches this object and its descendants, depth first.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !_activeInHierarchy) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (GameObject* ch : _children)
      if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  // Searches this object and its ancestors.
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->_parent)
      if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

 private:
  friend class Engine;
  friend class Component;
  void Attach(std::unique_ptr<Component> c, const char* typeName);
  void RefreshActive(bool parentActive);

  Engine& _engine;
  std::string _name;
  std::string _tag = "Untagged";
  int _layer = 0;
  bool _activeSelf = true;
  bool _activeInHierarchy = true;
  bool _persistent = false;
  bool _destroyPending = false;
  size_t _objectIndex = 0;  // slot in the engine's object list
  Vec3 _localPosition{};
  Vec3 _localEuler{};
  Vec3 _localScale{1, 1, 1};
  GameObject* _parent = nullptr;
  std::vector<GameObject*> _children;
  std::vector<std::unique_ptr<Component>> _components;
};

}  // namespace tz

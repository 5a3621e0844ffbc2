#pragma once
// What the renderer draws, kept by the drawable components themselves: a
// sprite, tile layer, canvas or camera joins the list of its engine when it is
// enabled (active in the hierarchy) and leaves it when disabled or destroyed.
// A frame then reads the list instead of searching the scene.
//
// World drawables come back in hierarchy order (parents before children,
// siblings and components in their order), which is the tie-break of equal
// sorting orders; the order is worked out again only when the list or the
// hierarchy changed since the last frame. Joining and leaving take constant
// time and the ordering grows with the number of drawables, so a map of
// 200,000 coins builds and unloads in time proportional to its size.
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace tz {

class Camera2D;
class Canvas;
class Component;
class Engine;
class GameObject;

class RenderList {
 public:
  enum class Kind : uint8_t { Sprite, Tiles };
  struct Item {
    Component* c;
    Kind kind;
  };

  void Add(Component* c, Kind kind);
  void Remove(Component* c);
  void AddCanvas(Canvas* c);
  void RemoveCanvas(Canvas* c);
  void AddCamera(Camera2D* c);
  void RemoveCamera(Camera2D* c);

  // Enabled world drawables in hierarchy order.
  const std::vector<Item>& World(const Engine& engine);
  // Enabled canvases on root objects, in the order of the roots.
  const std::vector<Canvas*>& RootCanvases(const Engine& engine);
  // The first enabled camera, or nullptr.
  Camera2D* MainCamera() const { return _cameras.empty() ? nullptr : _cameras.front(); }

  size_t size() const { return _world.size() - _holes + _canvases.size() + _cameras.size(); }

 private:
  void Reorder(const Engine& engine);
  void IndexRoots(const Engine& engine);
  // Drops the places left by Remove and renumbers _slot.
  void Compact();

  std::vector<Item> _world;
  std::unordered_map<const Component*, size_t> _slot;  // where each world drawable is in _world
  size_t _holes = 0;  // entries of _world left empty (c == nullptr) by Remove
  std::vector<Canvas*> _canvases;
  std::vector<Canvas*> _rootCanvases;
  std::vector<Camera2D*> _cameras;
  bool _added = true;         // items were added since the last ordering
  bool _canvasAdded = true;
  uint64_t _hierarchy = ~uint64_t{0};  // the engine's hierarchy version last ordered against
  uint64_t _canvasHierarchy = ~uint64_t{0};
  uint64_t _rootsIndexed = ~uint64_t{0};
  std::unordered_map<const GameObject*, uint32_t> _rootIndex;
  std::vector<std::vector<uint32_t>> _keys;  // scratch: one hierarchy key per item
  std::vector<uint32_t> _perm;               // scratch
  std::unordered_map<const GameObject*, uint32_t> _siblingIndex;  // scratch: an object's place under its parent
};

}  // namespace tz

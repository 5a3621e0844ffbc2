#pragma once
// An object template: a named builder that adds components and children to a
// fresh root object. Engine::Instantiate builds a copy where it is asked.
#include <functional>
#include <memory>
#include <string>

namespace tz {

class GameObject;

struct PrefabDef {
  std::string name;
  std::function<void(GameObject& root)> build;
};
using Prefab = std::shared_ptr<const PrefabDef>;

inline Prefab MakePrefab(std::string name, std::function<void(GameObject&)> build) {
  return std::make_shared<PrefabDef>(PrefabDef{std::move(name), std::move(build)});
}

}  // namespace tz

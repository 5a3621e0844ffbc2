#pragma once
// Registry of scene names and their builders. Loading happens at the end of
// the frame; a name that is not registered is refused with a log line.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tz {

class Engine;

class SceneRegistry {
 public:
  using Builder = std::function<void(Engine&)>;
  void Register(std::string name, Builder builder) { _builders[std::move(name)] = std::move(builder); }
  bool IsRegistered(std::string_view name) const { return _builders.find(std::string(name)) != _builders.end(); }
  const Builder* Find(std::string_view name) const {
    auto it = _builders.find(std::string(name));
    return it == _builders.end() ? nullptr : &it->second;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> n;
    for (auto& [k, v] : _builders) n.push_back(k);
    return n;
  }

 private:
  std::map<std::string, Builder, std::less<>> _builders;
};

}  // namespace tz

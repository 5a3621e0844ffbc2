/*
 * Turns the JSON level list into checked entries and answers which scene, map or menu page follows
 * from them. Text becomes JSON, then entries; a faulty entry is dropped or kept, with a line in
 * the problem list. Levels stay in file order, which the next-scene lookup and the default
 * progress rely on. An engine reads the catalogue in its own slot, or else the one the process
 * shares. Whether a level can load is asked of the disk and the engine's scenes at each call, not
 * stored.
 */
#include "scenes/LevelCatalog.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/engine/Files.h"
#include "platform/engine/Log.h"
#include "scenes/Scenes.h"

namespace tazu {

namespace {

using Json = nlohmann::json;

// Far above a real catalogue.
constexpr size_t kMaxCatalogBytes = 1u << 20;

// A map is a plain file name in the level folder: no folders, no way out of it.
bool IsMapFileName(const std::string& name) {
  if (name.empty() || name.size() > 64 || !(name.ends_with(".tmj") || name.ends_with(".tmx"))) return false;
  for (char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
          c == '.'))
      return false;
  // Separators already failed the character test; this also refuses names such as "a..tmj".
  return name.find("..") == std::string::npos;
}

}  // namespace

LevelCatalog LevelCatalog::FromJson(const Json& doc, const std::string& source) {
  LevelCatalog cat;
  auto problem = [&](const std::string& what) { cat._problems.push_back(source + ": " + what); };
  if (!doc.is_object()) {
    problem("not a catalogue object");
    return cat;
  }
  if (auto w = doc.find("worlds"); w != doc.end() && w->is_array()) {
    for (const Json& j : *w) {
      // The object test must come first, since value() throws on anything else. A missing page
      // reads as null and is refused here, as is 1.5.
      if (!j.is_object() || !j.value("page", Json()).is_number_integer()) {
        problem("a world without a whole page number");
        continue;
      }
      WorldEntry world{j["page"].get<int>(), j.value("key", Json()).is_string() ? j["key"].get<std::string>() : ""};
      std::string at = "world " + std::to_string(world.page) + ": ";
      if (world.key.empty()) problem(at + "no title key");
      // The first world with a page wins; a later one is dropped, so pages stay unique.
      if (std::any_of(cat._worlds.begin(), cat._worlds.end(), [&](const WorldEntry& o) { return o.page == world.page; })) {
        problem(at + "listed twice");
        continue;
      }
      cat._worlds.push_back(std::move(world));
    }
    std::stable_sort(cat._worlds.begin(), cat._worlds.end(),
                     [](const WorldEntry& a, const WorldEntry& b) { return a.page < b.page; });
  }
  if (auto end = doc.find("ending"); end != doc.end()) {
    if (end->is_string()) cat._ending = end->get<std::string>();
    else problem("the ending is not a scene name");
  }
  auto levels = doc.find("levels");
  if (levels == doc.end() || !levels->is_array()) {
    problem("no \"levels\" list");
    return cat;
  }
  std::set<std::string> scenes;
  std::set<int> numbers;
  for (const Json& j : *levels) {
    if (!j.is_object()) {
      problem("a level that is not an object");
      continue;
    }
    LevelEntry e;
    // at() throws when a required field is absent, while value() falls back to its default. A
    // level without "world" is therefore dropped with a problem, but one without "theme" gets 1.
    try {
      e.scene = j.at("scene").get<std::string>();
      e.map = j.value("map", "");
      e.world = j.at("world").get<int>();
      e.number = j.at("number").get<int>();
      e.difficulty = j.value("difficulty", "facil");
      e.theme = j.value("theme", 1);
      e.boss = j.value("boss", false);
      e.halloween = j.value("halloween", false);
      e.next = j.value("next", "");
    } catch (const Json::exception& ex) {
      problem("level \"" + j.value("scene", std::string("?")) + "\": " + ex.what());
      continue;
    }
    std::string at = "level \"" + e.scene + "\": ";
    if (e.scene.empty()) {
      problem("a level without a scene name");
      continue;
    }
    // Menu numbers may repeat with only a problem noted, but scene names may not: lookups go by
    // scene and would never reach the second entry.
    if (!scenes.insert(e.scene).second) {
      problem(at + "listed twice");
      continue;
    }
    if (!numbers.insert(e.number).second) problem(at + "number " + std::to_string(e.number) + " used twice");
    if (!e.map.empty() && !IsMapFileName(e.map)) {
      problem(at + "map \"" + e.map + "\" is not a plain .tmj or .tmx file name");
      // The level stays listed as one without a map, so the refused name never becomes part of a
      // path.
      e.map.clear();
    }
    if (e.difficulty != "facil" && e.difficulty != "medio" && e.difficulty != "dificil")
      problem(at + "difficulty must be facil, medio or dificil");
    // With no worlds accepted the check is off. With pages 1 and 2, a level of world 3 is reported
    // yet kept.
    bool worldKnown = cat._worlds.empty();
    for (auto& w : cat._worlds) worldKnown |= w.page == e.world;
    if (!worldKnown) problem(at + "world " + std::to_string(e.world) + " is not listed");
    cat._levels.push_back(std::move(e));
  }
  return cat;
}

LevelCatalog LevelCatalog::FromFile(const std::string& path) {
  LevelCatalog cat;
  tz::FileText f = tz::ReadWholeFile(path, kMaxCatalogBytes);
  Json doc;
  std::string why;
  if (!f.ok) {
    cat._problems.push_back(f.missing ? path + ": cannot open: no such file" : f.why);
  } else if (!tz::ParseJson(f.text, doc, why)) {
    cat._problems.push_back(path + ": " + why);
  } else {
    cat = FromJson(doc, path);
  }
  // Set last because assigning FromJson's result replaces the whole catalogue, and FromJson leaves
  // this field empty. "assets/levels/levels.json" gives "assets/levels", even when reading failed.
  cat.levelDir = std::filesystem::path(path).parent_path().string();
  return cat;
}

namespace {
// An engine's own catalogue, when it was given one.
struct CatalogSlot {
  std::optional<LevelCatalog> own;
};
}  // namespace

const LevelCatalog& LevelCatalog::Of(tz::Engine& engine) {
  const auto& slot = engine.Get<CatalogSlot>();
  return slot.own ? *slot.own : Game();
}

// Replacing an engine's own catalogue invalidates the LevelEntry pointers taken from the previous
// one.
void LevelCatalog::Use(tz::Engine& engine, LevelCatalog catalog) { engine.Get<CatalogSlot>().own = std::move(catalog); }

const LevelCatalog& LevelCatalog::Game() {
  // Read-only data, the same for every engine of the process.
  static const LevelCatalog cat = [] {
    // Runs on the first call only, so the asset directory must be right by then; later changes to
    // the file are not seen.
    LevelCatalog c = FromFile(AssetDir() + "/levels/levels.json");
    for (const std::string& p : c.Problems()) tz::Debug::Log("LevelCatalog: " + p);
    return c;
  }();
  return cat;
}

const LevelEntry* LevelCatalog::Find(std::string_view scene) const {
  for (const LevelEntry& e : _levels)
    if (e.scene == scene) return &e;
  return nullptr;
}

// Keeps file order and does not sort by number. The pointers last as long as this catalogue's
// level list.
std::vector<const LevelEntry*> LevelCatalog::World(int page) const {
  std::vector<const LevelEntry*> out;
  for (const LevelEntry& e : _levels)
    if (e.world == page) out.push_back(&e);
  return out;
}

std::string LevelCatalog::MapPath(const LevelEntry& level) const {
  if (level.map.empty()) return {};
  return levelDir + "/" + level.map;
}

bool LevelCatalog::HasMap(const LevelEntry& level) const {
  // With an error code, a file system failure counts as no map instead of throwing.
  std::error_code ec;
  return !level.map.empty() && std::filesystem::is_regular_file(MapPath(level), ec);
}

bool LevelCatalog::IsPlayable(tz::Engine& engine, std::string_view scene) const {
  const LevelEntry* e = Find(scene);
  // Registration is a separate condition: a map file that appears after the scenes were registered
  // does not make its level playable.
  return e && HasMap(*e) && engine.scenes().IsRegistered(scene);
}

std::string LevelCatalog::Next(std::string_view scene) const {
  for (size_t i = 0; i < _levels.size(); ++i) {
    if (_levels[i].scene != scene) continue;
    // An explicit "next" wins even on the last level. For levels A, B and ending "Final", A leads
    // to B and B to "Final".
    if (!_levels[i].next.empty()) return _levels[i].next;
    return i + 1 < _levels.size() ? _levels[i + 1].scene : _ending;
  }
  return {};
}

std::string LevelCatalog::NextToLoad(tz::Engine& engine, std::string_view scene) const {
  std::string next = Next(scene);
  // A listed level needs its map and its registration; a scene outside the list, such as the
  // ending, needs only the latter. An empty name goes to the menu.
  const bool loads = Find(next) ? IsPlayable(engine, next) : !next.empty() && engine.scenes().IsRegistered(next);
  return loads ? next : "StartScreenTazu";
}

std::vector<tz::ProgressManager::LevelProgress> LevelCatalog::DefaultProgress() const {
  std::vector<tz::ProgressManager::LevelProgress> out;
  for (const LevelEntry& e : _levels) {
    tz::ProgressManager::LevelProgress p;
    p.SceneName = e.scene;
    // True for the first entry only, as the push comes afterwards.
    p.LevelUnlocked = out.empty();
    out.push_back(std::move(p));
  }
  return out;
}

}  // namespace tazu

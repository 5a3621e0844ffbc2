#pragma once
// The level catalogue: every level of the game listed once in
// assets/levels/levels.json (scene name, map file, world page, number on the
// menu, difficulty, theme, boss and Halloween flags) and the world pages with
// their titles. Scene registration, the progress list's defaults and the level
// menu read it; a level whose map is not there yet is listed with an empty map.
//
// File:
//   { "worlds": [ {"page": 1, "title": "Pradera", "key": "world_meadow"}, ... ],
//     "levels": [ {"scene": "Level 1", "map": "level1.tmj", "world": 1, "number": 1,
//                  "difficulty": "facil", "theme": 1, "boss": false, "halloween": false}, ... ] }
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/engine/Engine.h"
#include "platform/framework/ProgressManager.h"

namespace tazu {

struct LevelEntry {
  std::string scene;       // scene name, e.g. "Level 4"
  std::string map;         // map file under assets/levels, empty until the level is built
  int world = 1;           // world page of the level menu, from 1
  int number = 0;          // number shown on the menu button
  std::string difficulty;  // "facil", "medio" or "dificil"
  int theme = 1;           // music theme played when the level starts
  bool boss = false;       // a boss waits in the level
  bool halloween = false;  // the level hides a Halloween candy hunt
};

struct WorldEntry {
  int page = 1;
  std::string title;  // shown when no translation exists
  std::string key;    // translation key of the title
};

class LevelCatalog {
 public:
  // The game's catalogue, read once from <assets>/levels/levels.json. A bad
  // file logs its problems and yields the entries that were sound.
  static const LevelCatalog& Game();
  // Parses a catalogue; `source` names it in the problems.
  static LevelCatalog FromJson(const nlohmann::json& doc, const std::string& source);
  static LevelCatalog FromFile(const std::string& path);

  const std::vector<LevelEntry>& Levels() const { return _levels; }
  const std::vector<WorldEntry>& Worlds() const { return _worlds; }
  // Problems found while reading (duplicate scenes, bad fields...); empty when sound.
  const std::vector<std::string>& Problems() const { return _problems; }

  const LevelEntry* Find(std::string_view scene) const;
  // Levels of one world page, in menu order.
  std::vector<const LevelEntry*> World(int page) const;
  // Full path of a level's map, empty when it has none.
  std::string MapPath(const LevelEntry& level) const;
  // True when the level's map file exists.
  bool HasMap(const LevelEntry& level) const;
  // A level that can load: listed, its map present and its scene registered.
  bool IsPlayable(tz::Engine& engine, std::string_view scene) const;
  // The level listed after `scene`, or null for the last one (or an unknown scene).
  const LevelEntry* Next(std::string_view scene) const;
  // The progress list's entries: every level in order, the first unlocked.
  std::vector<tz::ProgressManager::LevelProgress> DefaultProgress() const;

  // Directory the map names are relative to.
  std::string levelDir;

 private:
  std::vector<LevelEntry> _levels;
  std::vector<WorldEntry> _worlds;
  std::vector<std::string> _problems;
};

}  // namespace tazu

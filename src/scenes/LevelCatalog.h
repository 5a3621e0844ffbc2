#pragma once
// The level catalogue, the one list of the game's levels: assets/levels/levels.json
// holds the worlds (their page order and title key), every level (scene name,
// map file, world page, number on the menu, difficulty, music theme, boss and
// Halloween flags, and the scene its end panel's "next" leads to) and the
// ending. Scene registration, the level menu's pages and buttons, the progress
// list's defaults, the star total's maximum and each run's next scene and
// theme come from it; a map holds only what is its own (tiles, objects, goals,
// timings). A level whose map is not there yet is listed with an empty map.
//
// File:
//   { "worlds": [ {"page": 1, "key": "world1"}, ... ],
//     "levels": [ {"scene": "Level 1", "map": "level1.tmj", "world": 1, "number": 1,
//                  "difficulty": "facil", "theme": 1, "boss": false, "halloween": false}, ... ],
//     "ending": "Final" }
// A level's "next" is optional: by default the level listed after it, and
// after the last one the ending.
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
  std::string next;        // the scene after it, when not the one listed next
};

struct WorldEntry {
  int page = 1;     // its page of the level menu, from 1
  std::string key;  // translation key of its title
};

class LevelCatalog {
 public:
  // The catalogue of an engine's game: the shipped one unless Use gave it
  // another. What the game's code reads.
  static const LevelCatalog& Of(tz::Engine& engine);
  // Gives an engine its own catalogue (tests, tools); call before RegisterScenes.
  static void Use(tz::Engine& engine, LevelCatalog catalog);
  // The shipped catalogue, read once from <assets>/levels/levels.json. A bad
  // file logs its problems and yields the entries that were sound.
  static const LevelCatalog& Game();
  // Parses a catalogue; `source` names it in the problems.
  static LevelCatalog FromJson(const nlohmann::json& doc, const std::string& source);
  static LevelCatalog FromFile(const std::string& path);

  const std::vector<LevelEntry>& Levels() const { return _levels; }
  // In page order.
  const std::vector<WorldEntry>& Worlds() const { return _worlds; }
  // The scene after the last level ("" when none: the end panel goes home).
  const std::string& Ending() const { return _ending; }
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
  // The scene a level leads to: its "next", else the level listed after it,
  // else the ending; empty for an unknown scene.
  std::string Next(std::string_view scene) const;
  // Next as a run goes on: the main menu "StartScreenTazu" when that scene
  // cannot load (a level without its map yet, no ending).
  std::string NextToLoad(tz::Engine& engine, std::string_view scene) const;
  // The progress list's entries: every level in order, the first unlocked.
  std::vector<tz::ProgressManager::LevelProgress> DefaultProgress() const;
  // Stars the level menu can show: three a level.
  int MaxStars() const { return 3 * static_cast<int>(_levels.size()); }

  // Directory the map names are relative to.
  std::string levelDir;

 private:
  std::vector<LevelEntry> _levels;
  std::vector<WorldEntry> _worlds;
  std::string _ending;
  std::vector<std::string> _problems;
};

}  // namespace tazu

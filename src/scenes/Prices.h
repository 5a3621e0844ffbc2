#pragma once
// The game's prices, one file for every screen that sells: the equipment
// shop, the skill tree, the wardrobe and the coin offer
// (assets/economy/prices.json).
//
// File:
//   { "equipment": { "armour": [...], "weapons": [...], "helmets": [...] },   by catalogue id
//     "skills": [ {"skill": "firebolt", "maximum": 5, "prices": [...]}, ... ],  by current level
//     "wardrobe": { "Hat": [...], "Shirt": [...], "Skin": [...], "Hair": [...] }, by item index
//     "offer": 500 }
// A list of the wrong length or with a price that is not a whole number of 0
// or more is reported and replaced by kUnpriced prices: nothing is ever given
// away by a damaged file.
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "scenes/SkillTreeScreen.h"

namespace tazu {

struct PriceList {
  static constexpr int kUnpriced = 999999;
  // Items per wardrobe category (the hats' sprites and the colour materials).
  static constexpr int kHats = 6, kShirts = 6, kSkins = 5, kHairs = 6;

  std::vector<int> armour, weapons, helmets;
  std::vector<SkillRowDef> skills;
  std::vector<int> hats, shirts, skins, hairs;
  int offer = 0;
  std::vector<std::string> problems;

  static PriceList FromJson(const nlohmann::json& doc, const std::string& source);
  static PriceList FromFile(const std::string& path);
  // The game's file, read once (problems logged then).
  static const PriceList& Game();
};

}  // namespace tazu

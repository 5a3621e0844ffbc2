/*
 * Turns the JSON price document into lists whose lengths the rest of the code can rely on. Game
 * loads the file once through FromFile, which parses it and hands the document to FromJson; that
 * in turn checks each list with Prices. Bad data doesn't stop the load: each failure adds a line
 * to the problems list, and Game logs those lines after loading.
 */
#include "scenes/Prices.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "economy/EquipmentCatalog.h"
#include "platform/engine/Log.h"
#include "scenes/Scenes.h"

namespace tazu {

namespace {

using Json = nlohmann::json;

// The upper bound is exclusive, so a file can't contain kUnpriced itself: 999998 passes, 999999
// fails. A value such as 500.0 is stored as a float and fails too.
bool IsPrice(const Json& v) { return v.is_number_integer() && v.get<long long>() >= 0 && v.get<long long>() < PriceList::kUnpriced; }

// `size` prices from doc[key], or kUnpriced ones and a problem.
std::vector<int> Prices(const Json& parent, const char* key, size_t size, const std::string& where,
                        std::vector<std::string>& problems) {
  const Json* list = parent.is_object() && parent.contains(key) ? &parent[key] : nullptr;
  // Stays empty while the list is good, so it doubles as the error flag. With several bad entries
  // the last one is reported, and one bad entry discards the whole list.
  std::string why;
  if (!list || !list->is_array()) why = "missing";
  else if (list->size() != size) why = "has " + std::to_string(list->size()) + " prices, expected " + std::to_string(size);
  else
    for (const Json& v : *list)
      if (!IsPrice(v)) why = "holds " + v.dump() + ", not a price";
  if (!why.empty()) {
    problems.push_back(where + "." + key + " " + why);
    return std::vector<int>(size, PriceList::kUnpriced);
  }
  std::vector<int> out;
  for (const Json& v : *list) out.push_back(v.get<int>());
  return out;
}

}  // namespace

PriceList PriceList::FromJson(const Json& doc, const std::string& source) {
  PriceList p;
  // Must be a named object that outlives the references below, which bind to it when a section is
  // absent; each list then reports itself missing.
  const Json none = Json::object();
  const Json& equipment = doc.is_object() && doc.contains("equipment") ? doc["equipment"] : none;
  p.armour = Prices(equipment, "armour", equipment::kArmaduras.size(), source + ": equipment", p.problems);
  p.weapons = Prices(equipment, "weapons", equipment::kArmas.size(), source + ": equipment", p.problems);
  p.helmets = Prices(equipment, "helmets", equipment::kCascos.size(), source + ": equipment", p.problems);
  const Json& wardrobe = doc.is_object() && doc.contains("wardrobe") ? doc["wardrobe"] : none;
  p.hats = Prices(wardrobe, "Hat", kHats, source + ": wardrobe", p.problems);
  p.shirts = Prices(wardrobe, "Shirt", kShirts, source + ": wardrobe", p.problems);
  p.skins = Prices(wardrobe, "Skin", kSkins, source + ": wardrobe", p.problems);
  p.hairs = Prices(wardrobe, "Hair", kHairs, source + ": wardrobe", p.problems);
  const Json* skills = doc.is_object() && doc.contains("skills") ? &doc["skills"] : nullptr;
  if (!skills || !skills->is_array()) {
    p.problems.push_back(source + ": skills missing");
  } else {
    for (const Json& row : *skills) {
      const std::string name = row.is_object() ? row.value("skill", "") : "";
      const Json maximum = row.is_object() ? row.value("maximum", Json()) : Json();
      if (name.empty() || !maximum.is_number_integer() || maximum.get<int>() < 1 || maximum.get<int>() > 100) {
        p.problems.push_back(source + ": skills: a row needs a \"skill\" and a \"maximum\" of 1 to 100, got " + row.dump());
        continue;
      }
      SkillRowDef d;
      d.skill = name;
      d.maximum = maximum.get<int>();
      // One price per level from 0 to the maximum, so a maximum of 5 needs 6 prices. If the list
      // is bad the skill is still added, with kUnpriced at each level.
      d.prices = Prices(row, "prices", static_cast<size_t>(d.maximum) + 1, source + ": skills." + name, p.problems);
      p.skills.push_back(std::move(d));
    }
  }
  const Json offer = doc.is_object() ? doc.value("offer", Json()) : Json();
  // A rejected offer leaves the field at its default of 0.
  if (offer.is_number_integer() && offer.get<long long>() >= 0 && offer.get<long long>() <= 100000) p.offer = offer.get<int>();
  else p.problems.push_back(source + ": offer must be 0 to 100000 coins, got " + offer.dump());
  return p;
}

PriceList PriceList::FromFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  Json doc = in ? Json::parse(in, nullptr, false) : Json();
  std::string why;
  if (!in) why = ": cannot open";
  else if (doc.is_discarded()) why = ": not valid JSON";
  // An unreadable file is treated as an empty object, so the lists still get their full length,
  // filled with kUnpriced. The root cause then goes in front of the problems that follow from it.
  PriceList p = FromJson(why.empty() ? doc : Json::object(), path);
  if (!why.empty()) p.problems.insert(p.problems.begin(), path + why);
  return p;
}

const PriceList& PriceList::Game() {
  // Read-only data, the same for every engine of the process.
  static const PriceList prices = [] {
    PriceList p = FromFile(AssetDir() + "/economy/prices.json");
    for (const std::string& problem : p.problems) tz::Debug::Log("prices: " + problem);
    return p;
  }();
  return prices;
}

}  // namespace tazu

/*
 * Maps equipment ids to saved names, and saved names to bonuses. The two directions are
 * independent: ids index the name arrays, while bonuses are found by comparing text, so table
 * order need not follow id order. Bad input is harmless to the caller's flow: an unknown id gives
 * an empty text and a log line, an unknown name a silent 0.
 */
#include "economy/EquipmentCatalog.h"

#include <utility>

#include "platform/engine/Log.h"

namespace equipment {

namespace {

template <size_t N>
std::string NameOf(const std::array<std::string_view, N>& names, int id, const char* category) {
  // The negative test comes first, since a negative id cast to size_t would turn into a huge
  // number. For N = 5, ids 0 to 4 pass.
  if (id < 0 || static_cast<size_t>(id) >= N) {
    tz::Debug::Log(std::string("equipment: no ") + category + " with id " + std::to_string(id));
    return {};
  }
  return std::string(names[static_cast<size_t>(id)]);
}

using Bonus = std::pair<std::string_view, int>;

template <size_t N>
int Lookup(const std::array<Bonus, N>& table, std::string_view name) {
  // The match is exact and case-sensitive, so a name spelled differently here and in the catalogue
  // arrays would lose its bonus.
  for (const auto& [n, v] : table)
    if (n == name) return v;
  return 0;
}

constexpr std::array<Bonus, 5> kArmorBonus{{
    {"composite", 15}, {"metal", 100}, {"knight", 500}, {"draco", 500}, {"royal", 1000}}};
constexpr std::array<Bonus, 8> kHelmetBonus{{{"hair", 0},
                                             {"composite", 50},
                                             {"metal", 100},
                                             {"orc", 500},
                                             {"lowdraco", 500},
                                             {"highdraco", 1000},
                                             {"knight", 1000},
                                             {"royal", 2000}}};
// Strength does not rise with the id: "hallberd" (id 4) gives 30, "pole" (id 5) gives 20.
constexpr std::array<Bonus, 8> kWeaponBonus{{{"wooden", 2},
                                             {"shortsword", 4},
                                             {"smallaxe", 8},
                                             {"sword", 8},
                                             {"hallberd", 30},
                                             {"pole", 20},
                                             {"axe", 20},
                                             {"ogreaxe", 45}}};

}  // namespace

std::string ArmaduraName(int id) { return NameOf(kArmaduras, id, "armour"); }
std::string ArmaName(int id) { return NameOf(kArmas, id, "weapon"); }
std::string CascoName(int id) { return NameOf(kCascos, id, "helmet"); }

int ArmorHealthBonus(std::string_view name) { return Lookup(kArmorBonus, name); }
int HelmetHealthBonus(std::string_view name) { return Lookup(kHelmetBonus, name); }
int WeaponAttackBonus(std::string_view name) { return Lookup(kWeaponBonus, name); }

}  // namespace equipment

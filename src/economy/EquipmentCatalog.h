#pragma once
// The equipment catalogue: armour, weapon and helmet ids and names (the names
// are the saved values and the sprite-library labels), and the bonus tables
// that the worn equipment gives the level character.
#include <array>
#include <string>
#include <string_view>

namespace equipment {

inline constexpr std::array<std::string_view, 5> kArmaduras{"composite", "metal", "knight", "draco", "royal"};
inline constexpr std::array<std::string_view, 8> kArmas{"wooden", "shortsword", "smallaxe", "sword",
                                                        "hallberd",  "pole",     "axe",      "ogreaxe"};
// Helmet 0, "hair", means no helmet: the character's hair shows.
inline constexpr std::array<std::string_view, 8> kCascos{"hair",      "composite", "metal",  "orc",
                                                         "lowdraco",  "highdraco", "knight", "royal"};
inline constexpr std::string_view kSinCasco = "hair";

// Name of an id; the empty text (and a log line) for an id outside the category.
std::string ArmaduraName(int id);
std::string ArmaName(int id);
std::string CascoName(int id);

// Health bonus of an armour name (saved under "armadura"); 0 for any other name.
int ArmorHealthBonus(std::string_view name);
// Health bonus of a helmet name (saved under "headgear"); 0 for any other name.
int HelmetHealthBonus(std::string_view name);
// Attack bonus of a weapon name (saved under "arma"); 0 for any other name.
int WeaponAttackBonus(std::string_view name);

}  // namespace equipment

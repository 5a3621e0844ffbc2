#pragma once
// The saved profile: every key the game keeps in the preference store, written
// once here with its type and the default its readers pass. Components read and
// write through these constants, never through literal key texts.
//
//   kNivelActual.Get()            stored level, 1 when absent
//   kCoins.Set(kCoins.Get() + 5)
//   kBossEstado.Get(12)           text under "Boss12", "alive" when absent
//
// Values are ints or texts only; a float is stored truncated toward zero
// (IntKey::SetTruncated). A key written with the other type reads as the
// default (the store's rule), so bad saved data falls back to the default.
#include <cstdint>
#include <string>
#include <string_view>

// Prefix + decimal id, no separator, no leading zeros: ("Boss", 12) -> "Boss12".
std::string ComposeKey(std::string_view prefix, int id);

// Truncates toward zero, saturating at the int range (NaN gives 0), so that an
// out-of-range experience value never becomes undefined behaviour.
int TruncateToInt(float value);
// Saturating int arithmetic for counters and health sums fed by saved data.
int SatAdd(int a, int b);
int SatMul(int a, int b);

struct IntKey {
  std::string_view name;
  int def;
  int Get() const;
  int Get(int otherDefault) const;  // a reader that passes another default
  void Set(int value) const;
  void SetTruncated(float value) const;  // stored truncated toward zero
  void Add(int delta) const;             // read (with def) + delta, saturating
};

struct TextKey {
  std::string_view name;
  std::string_view def;
  std::string Get() const;
  std::string Get(std::string_view otherDefault) const;
  void Set(std::string_view value) const;
};

// A keyed family: the prefix + a decimal id (ComposeKey).
struct IntKeyFamily {
  std::string_view prefix;
  int def;
  std::string Key(int id) const { return ComposeKey(prefix, id); }
  int Get(int id) const;
  void Set(int id, int value) const;
};

struct TextKeyFamily {
  std::string_view prefix;
  std::string_view def;
  std::string Key(int id) const { return ComposeKey(prefix, id); }
  std::string Get(int id) const;
  std::string Get(int id, std::string_view otherDefault) const;
  void Set(int id, std::string_view value) const;
};

// --- Text vocabularies of the saved values ---
inline constexpr std::string_view kSi = "si";  // yes/no flags (not "yes")
inline constexpr std::string_view kNo = "no";
inline constexpr std::string_view kYes = "yes";  // the Halloween candy keys only
inline constexpr std::string_view kLocked = "locked";
inline constexpr std::string_view kUnlocked = "unlocked";
inline constexpr std::string_view kClaim = "claim";  // missions: read, never written
inline constexpr std::string_view kAlive = "alive";
inline constexpr std::string_view kDefeated = "defeated";

// --- Character progression and skills ---
inline constexpr IntKey kNivelActual{"nivelActual", 1};   // character level, from 1
inline constexpr IntKey kExpActual{"expActual", 0};       // experience toward the next level
inline constexpr IntKey kNivelMaximo{"nivelMaximo", 10};  // level cap (never written)
inline constexpr IntKey kVidaPj{"vidaPj", 5};             // starting health for VidaChar (never written)
inline constexpr IntKey kWindwalk{"windwalk", 0};         // walk speed = 6 + value
inline constexpr IntKey kJumpmastery{"jumpmastery", 1};   // number of jumps
inline constexpr IntKey kWallclimb{"wallclimb", 0};       // 0: wall clinging off at level start
inline constexpr IntKey kDash{"dash", 0};
inline constexpr IntKey kFirebolt{"firebolt", 0};
inline constexpr IntKey kJupiter{"jupiter", 0};
// Skill buttons and skill NPCs read the skill named in the scene with default 0
// (jumpmastery included).
inline constexpr int kSkillByNameDefault = 0;
IntKey SkillKeyByName(std::string_view skillName);  // {name, 0}; name as given

// --- Coins and counters ---
inline constexpr IntKey kCoins{"Coins", 0};
inline constexpr IntKey kTimesPlayed{"timesPlayed", 0};
inline constexpr IntKey kVecesJugadas{"vecesJugadas", 0};
inline constexpr IntKey kTotalStars{"totalStars", 0};
inline constexpr IntKey kTotalCandy{"totalCandy", 0};
inline constexpr IntKey kTotalAds{"totalAds", 0};
inline constexpr IntKey kCompras{"compras", 0};
inline constexpr IntKey kDamage{"damage", 5};  // Tescripy's test value

// --- Equipment (names of the equipment catalogue) ---
// Purchase states: the browsers read "locked", the shop's choose methods read
// the empty text (kStatusChooseDefault).
inline constexpr TextKeyFamily kArmorStatus{"armorStatus", "locked"};
inline constexpr TextKeyFamily kArmaStatus{"armaStatus", "locked"};
inline constexpr TextKeyFamily kCascoStatus{"cascoStatus", "locked"};
inline constexpr std::string_view kStatusChooseDefault = "";
inline constexpr TextKey kArmadura{"armadura", "composite"};  // armour worn
inline constexpr TextKey kHeadgear{"headgear", "hair"};       // helmet worn; "hair" = none
inline constexpr TextKey kArma{"arma", "wooden"};             // weapon shown
inline constexpr TextKey kHelmet{"helmet", "default"};        // Equipo's helmet label (never written)
inline constexpr TextKey kArmor{"armor", "plomo"};            // Equipo's armour label (never written)

// --- Wardrobe ---
inline constexpr TextKeyFamily kHatEstado{"Hat", "locked"};
inline constexpr TextKeyFamily kShirtEstado{"Shirt", "locked"};
inline constexpr TextKeyFamily kSkinEstado{"Skin", "locked"};
inline constexpr TextKeyFamily kHairEstado{"Hair", "locked"};
inline constexpr IntKey kHatId{"HatId", 0};
inline constexpr IntKey kShirtId{"ShirtId", 0};
inline constexpr IntKey kSkinId{"SkinId", 0};
inline constexpr IntKey kHairId{"HairId", 0};
inline constexpr TextKey kRealizoCompras{"RealizoCompras", "no"};

// --- World state ---
inline constexpr TextKeyFamily kBossEstado{"Boss", "alive"};   // any other value = defeated
inline constexpr TextKeyFamily kCandyEstado{"Candy", "yes"};   // by level number
inline constexpr TextKeyFamily kMisionEstado{"Mision", "locked"};

// --- Flags and settings ---
inline constexpr TextKey kDataPrivacy{"dataPrivacy", "no"};
inline constexpr TextKey kTieneAds{"tieneAds", "si"};
// "si" once the coin offer has been taken: it pays once and never shows again.
inline constexpr TextKey kOfertaTomada{"ofertaTomada", "no"};
inline constexpr IntKey kIdioma{"Idioma", 1};

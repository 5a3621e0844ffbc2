#pragma once
// Casting states: the game names its own (its spells) in a table of traits,
// one table per engine (engine.Get<CastTable>()). While the character casts,
// its movement state is MovementState::Casting and the cast's traits say which
// framework abilities it holds off and what ends it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tz {

// Abilities a cast holds off while it lasts.
enum CastBlock : uint32_t {
  kCastBlocksDash = 1u << 0,
  kCastBlocksWallCling = 1u << 1,
  kCastBlocksAll = ~0u,
};

struct CastTraits {
  std::string name;                  // the game's name for it ("Fire"), for logs and lookups
  uint32_t blocks = kCastBlocksAll;  // CastBlock bits
  // False: only the ability that started the cast ends it (its own timer). True:
  // the character's automatic state takes over as for any other move (landing,
  // falling, walking).
  bool endsOnMove = false;
};

class CastTable {
 public:
  // Adds a cast, or replaces the traits of the one of that name; its id (1 and up).
  int Define(const CastTraits& traits);
  // Id of the cast named `name`, 0 when there is none.
  int Id(std::string_view name) const;
  // The traits of id `id`, nullptr for 0 or an unknown id.
  const CastTraits* Find(int id) const;
  size_t size() const { return _casts.size(); }

 private:
  std::vector<CastTraits> _casts;
};

}  // namespace tz

#pragma once
// The game's bonus block: the framework's block plus SoltarItem, which the
// scenes bind to a chest-like event to release the item at once. Unlike a bump
// from below it does not look at the player, does not touch the animator and
// lowers the remaining hits without testing that any are left.
#include "platform/framework/BonusBlock.h"

class BonusBlockTazu : public tz::BonusBlock {
 public:
  BonusBlockTazu();
  void SoltarItem();
};

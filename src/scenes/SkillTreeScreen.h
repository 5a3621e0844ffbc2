#pragma once
// The skill-tree screen (layout "skill_tree"): builds one row (layout
// "skill_row") per skill of its table under its "Rows" node, each a
// SkillTreeTazu with its texts in the current language, and holds the coin
// balance shown in "CoinText" through a coin panel (PostEndStage).
#include <string>
#include <vector>

#include "platform/engine/Engine.h"

struct SkillRowDef {
  std::string skill;        // skill key
  int maximum = 1;          // highest level
  std::vector<int> prices;  // price by level (maximum + 1 entries)
};

class SkillTreeScreen : public tz::Component {
 public:
  // The rows of the game's price list (assets/economy/prices.json).
  static const std::vector<SkillRowDef>& DefaultRows();
  std::vector<SkillRowDef> _rows = DefaultRows();
  float _rowHeight = 40;  // virtual pixels

  void Awake() override;
};

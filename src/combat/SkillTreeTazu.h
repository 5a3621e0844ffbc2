#pragma once
// One row of the skill tree: a skill's level, its maximum, the price of the
// next level and the description of the current one, and a buy button that
// goes away at the maximum.
//
// Purchases are applied to the stored "Coins" (read fresh, so a payout landing
// while the panel is open is kept) and the coin panel is refreshed from it; a
// purchase the stored balance cannot pay, or one at the maximum, is refused.
// Price and description tables read out of range do nothing but log a line.
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Ui.h"

class PostEndStage;

class SkillTreeTazu : public tz::Component {
 public:
  std::string _skillName;
  int _skillLevel = 0;
  int _maximumSkillLevel = 1;
  std::vector<int> _precioLevel;         // price by level
  std::vector<std::string> _skillInfo;   // description by level
  tz::Ref<tz::Text> _skillInfoText;
  tz::Ref<tz::Text> _skillLevelText;
  tz::Ref<tz::Text> _precioText;
  tz::Ref<tz::GameObject> _botonCompra;
  tz::Ref<PostEndStage> _postEnd;

  SkillTreeTazu();
  void Start() override;
  void ObtenerSkill();
  void SubirSkill();

 private:
  // Entry `i` of a table, or nullptr with one log line naming the table.
  template <class T>
  const T* At(const std::vector<T>& table, int i, const char* name) const;
  void ShowLevel();
  void ShowInfo();
  void ShowPrice(int index);
};

#include "scenes/SkillTreeScreen.h"

#include "combat/SkillTreeTazu.h"
#include "core/PostEndStage.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ui.h"
#include "platform/services/Localization.h"
#include "scenes/ScreenLayout.h"
#include "scenes/UiBuilder.h"

const std::vector<SkillRowDef>& SkillTreeScreen::DefaultRows() {
  static const std::vector<SkillRowDef> rows = {
      {"firebolt", 5, {40, 70, 250, 500, 900, 0}},
      {"jupiter", 3, {120, 300, 600, 0}},
      {"dash", 3, {100, 250, 500, 0}},
      {"windwalk", 5, {80, 160, 320, 640, 1000, 0}},
      {"jumpmastery", 3, {0, 150, 400, 0}},
  };
  return rows;
}

namespace {
tz::Text* Label(tz::GameObject* row, const char* name) {
  tz::GameObject* o = row->FindChild(name);
  return o ? o->GetComponent<tz::Text>() : nullptr;
}

// Skills first found in a skill chest in a level (the maps place them):
// until then (level 0) their row offers nothing to buy, only where to find
// them. A skill with no chest in any level is bought from level 0 here.
bool FoundInAChest(const std::string& skill) { return skill == "jupiter" || skill == "dash"; }

// A row's price shows only beside its buy button: not at the maximum level
// (the row hides the button itself), and for a skill found in a chest, not
// before it has been found (a skill is found in a level, so it cannot turn up
// while the tree is open).
class PriceWithBuy : public tz::Component {
 public:
  tz::Ref<SkillTreeTazu> row;
  bool foundInAChest = false;
  void Update() override {
    SkillTreeTazu* st = row.Get();
    tz::GameObject* buy = gameObject()->FindChild("Buy");
    if (!st || !buy) return;
    if (foundInAChest && st->_skillLevel == 0 && buy->activeSelf()) buy->SetActive(false);
    for (const char* part : {"Price", "PriceIcon"})
      if (tz::GameObject* o = gameObject()->FindChild(part); o && o->activeSelf() != buy->activeSelf())
        o->SetActive(buy->activeSelf());
  }
};
}  // namespace

void SkillTreeScreen::Awake() {
  tz::Engine& e = engine();
  auto* coins = gameObject()->AddComponent<PostEndStage>();
  if (tz::GameObject* c = gameObject()->FindChild("CoinText")) coins->_coinTotal = c->GetComponent<tz::Text>();
  tz::GameObject* rows = gameObject()->FindChild("Rows");
  if (!rows) {
    tz::Debug::Log("SkillTreeScreen: the layout has no \"Rows\" node");
    return;
  }
  float y = 0;
  for (const SkillRowDef& d : _rows) {
    tz::GameObject* row = tazu::MakeNode(rows, d.skill, 0, y);
    y += _rowHeight;
    if (!tazu::BuildLayout(e, "skill_row", row)) continue;
    if (tz::Text* n = Label(row, "Name")) n->text = tz::Localization::Get("skill_" + d.skill);
    auto* st = row->AddComponent<SkillTreeTazu>();
    st->_skillName = d.skill;
    st->_maximumSkillLevel = d.maximum;
    st->_precioLevel = d.prices;
    for (int lv = 0; lv <= d.maximum; ++lv)
      st->_skillInfo.push_back(tz::Localization::Get("skill_" + d.skill + "_" + std::to_string(lv)));
    st->_skillInfoText = Label(row, "Info");
    st->_skillLevelText = Label(row, "Level");
    st->_precioText = Label(row, "Price");
    st->_botonCompra = row->FindChild("Buy");
    st->_postEnd = coins;
    auto* price = row->AddComponent<PriceWithBuy>();
    price->row = st;
    price->foundInAChest = FoundInAChest(d.skill);
  }
}

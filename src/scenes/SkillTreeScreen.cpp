/*
 * Builds the skill-tree screen in one pass as it awakes: it looks up the nodes the layout must
 * already hold, then turns each skill definition into a row whose SkillTreeTazu gets its data, its
 * labels and the one coin panel shared by all rows.
 */
#include "scenes/SkillTreeScreen.h"

#include "combat/SkillTreeTazu.h"
#include "core/PostEndStage.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ui.h"
#include "platform/services/Localization.h"
#include "scenes/Prices.h"
#include "scenes/ScreenLayout.h"
#include "scenes/UiBuilder.h"

const std::vector<SkillRowDef>& SkillTreeScreen::DefaultRows() { return tazu::PriceList::Game().skills; }

namespace {
tz::Text* Label(tz::GameObject* row, const char* name) {
  tz::GameObject* o = row->FindChild(name);
  return o ? o->GetComponent<tz::Text>() : nullptr;
}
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
    // Advanced before the layout is built, so a row whose layout fails still keeps its slot: at a
    // height of 40 the third row sits at 80 either way.
    y += _rowHeight;
    if (!tazu::BuildLayout(e, "skill_row", row)) continue;
    if (tz::Text* n = Label(row, "Name")) n->text = tz::Localization::Get("skill_" + d.skill);
    auto* st = row->AddComponent<SkillTreeTazu>();
    st->_skillName = d.skill;
    st->_maximumSkillLevel = d.maximum;
    st->_precioLevel = d.prices;
    // Level 0 has a text too, hence the inclusive bound: a maximum of 3 gives four texts, "_0" to
    // "_3".
    for (int lv = 0; lv <= d.maximum; ++lv)
      st->_skillInfo.push_back(tz::Localization::Get("skill_" + d.skill + "_" + std::to_string(lv)));
    st->_skillInfoText = Label(row, "Info");
    st->_skillLevelText = Label(row, "Level");
    st->_precioText = Label(row, "Price");
    st->_botonCompra = row->FindChild("Buy");
    st->_postEnd = coins;
  }
}

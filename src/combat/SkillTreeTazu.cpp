/*
 * Runs one skill row: Start loads the saved level and fills in the texts, and SubirSkill buys the
 * next level. _skillLevel indexes both tables, so the price at the current level is what the next
 * level costs. A purchase takes the coins through CoinBank before it raises and saves the level,
 * so a refused payment leaves the skill unchanged.
 */
#include "combat/SkillTreeTazu.h"

#include "core/CoinBank.h"
#include "core/PostEndStage.h"
#include "core/ProfileKeys.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "presentation/Musica.h"

SkillTreeTazu::SkillTreeTazu() {
  Bind<&SkillTreeTazu::SubirSkill>("SubirSkill");
  Bind<&SkillTreeTazu::ObtenerSkill>("ObtenerSkill");
}

// The pointer leads into the table itself and holds only while that table is not resized.
template <class T>
const T* SkillTreeTazu::At(const std::vector<T>& table, int i, const char* name) const {
  if (i < 0 || static_cast<size_t>(i) >= table.size()) {
    tz::Debug::Log("SkillTreeTazu \"" + _skillName + "\": " + name + "[" + std::to_string(i) + "] is out of range (" +
                   std::to_string(table.size()) + " entries)");
    return nullptr;
  }
  return &table[static_cast<size_t>(i)];
}

void SkillTreeTazu::Start() {
  ObtenerSkill();
  if (_skillLevel == _maximumSkillLevel)
    if (tz::GameObject* b = _botonCompra.Get()) b->SetActive(false);
}

void SkillTreeTazu::ShowLevel() {
  if (tz::Text* t = _skillLevelText.Get()) t->text = std::to_string(_skillLevel) + "/" + std::to_string(_maximumSkillLevel);
}

void SkillTreeTazu::ShowInfo() {
  if (const std::string* s = At(_skillInfo, _skillLevel, "_skillInfo"))
    if (tz::Text* t = _skillInfoText.Get()) t->text = *s;
}

void SkillTreeTazu::ShowPrice(int index) {
  if (const int* p = At(_precioLevel, index, "_precioLevel"))
    if (tz::Text* t = _precioText.Get()) t->text = std::to_string(*p);
}

void SkillTreeTazu::ObtenerSkill() {
  if (!_skillName.empty()) {
    // A name not listed here, or an empty one, keeps the level set in the scene.
    if (_skillName == "jumpmastery") _skillLevel = kJumpmastery.Get();
    else if (_skillName == "windwalk" || _skillName == "dash" || _skillName == "firebolt" || _skillName == "jupiter")
      _skillLevel = SkillKeyByName(_skillName).Get(0);
  }
  ShowInfo();
  ShowLevel();
  // The price shown is the one the next purchase charges.
  if (_skillLevel < _maximumSkillLevel) ShowPrice(_skillLevel);
}

void SkillTreeTazu::SubirSkill() {
  if (_skillLevel >= _maximumSkillLevel) {
    tz::Debug::Log("SkillTreeTazu \"" + _skillName + "\": already at the maximum, nothing bought");
    return;
  }
  const int* price = At(_precioLevel, _skillLevel, "_precioLevel");
  // A level without a price entry cannot be bought; At has already logged it.
  if (!price) return;
  PostEndStage* panel = _postEnd.Get();
  // Only an early exit on the panel's own count; TrySpend below decides on the stored balance.
  if (panel && panel->_coinCounter < *price) return;
  if (!CoinBank::Of(engine()).TrySpend(*price)) {
    // The panel's balance was stale (or the price is bad): refuse and show the truth.
    if (panel) panel->ActualizarCoins();
    return;
  }
  if (panel) panel->ActualizarCoins();
  if (Musica* m = Musica::_instance.Get()) m->PlaySfx(1);
  // With prices {100, 200, 300} and level 1, 200 has just been charged; the level becomes 2 and
  // the price shown 300.
  ++_skillLevel;
  ShowLevel();
  if (!_skillName.empty()) SkillKeyByName(_skillName).Set(_skillLevel);
  tz::PlayerPrefs::CommitSoon();  // the coins and the level they bought, in one commit
  ShowPrice(_skillLevel);
  if (_skillLevel == _maximumSkillLevel)
    if (tz::GameObject* b = _botonCompra.Get()) b->SetActive(false);
  ShowInfo();
}

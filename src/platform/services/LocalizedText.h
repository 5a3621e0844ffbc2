#pragma once
// A label that shows the translation of a key: it writes the text of `key`
// into the tz::Text on its object when it starts, whenever the key changes
// (SetKey, or the field set directly) and whenever the language changes.
#include <cstdint>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Ui.h"

namespace tz {

class LocalizedText : public Component {
 public:
  std::string key;

  // Changes the key and rewrites the label at once.
  void SetKey(std::string newKey);
  // Rewrites the label from the current key and language.
  void Refresh();

  void Start() override;
  void Update() override;

 private:
  std::string _shownKey;
  uint64_t _shownVersion = 0;
  bool _shown = false;
  bool _reportedNoText = false;
};

}  // namespace tz

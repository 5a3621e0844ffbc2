/*
 * Keeps a label in step with its key and the loaded table: Update compares the key and version
 * last written with the current ones and calls Refresh only on a difference.
 */
#include "platform/services/LocalizedText.h"

#include "platform/engine/Log.h"
#include "platform/services/Localization.h"

namespace tz {

void LocalizedText::SetKey(std::string newKey) {
  key = std::move(newKey);
  Refresh();
}

void LocalizedText::Refresh() {
  Text* label = gameObject()->GetComponent<Text>();
  if (!label) {
    // Logged once: a label without text would otherwise log every frame.
    if (!_reportedNoText) Debug::LogError("LocalizedText on \"" + gameObject()->name() + "\" has no Text");
    _reportedNoText = true;
    return;
  }
  label->text = Localization::Get(key);
  _shownKey = key;
  _shownVersion = Localization::Version();
  _shown = true;
}

void LocalizedText::Start() { Refresh(); }

void LocalizedText::Update() {
  if (!_shown || _shownKey != key || _shownVersion != Localization::Version()) {
    // A failed Refresh records nothing, so the mismatch stays; this waits quietly for a Text.
    if (_reportedNoText && !gameObject()->GetComponent<Text>()) return;
    Refresh();
  }
}

}  // namespace tz

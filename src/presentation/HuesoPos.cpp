/*
 * Reparents once in Start, so later changes to _isChild or _hueso have no effect.
 */
#include "presentation/HuesoPos.h"

#include "platform/engine/Log.h"

void HuesoPos::Start() {
  if (!_isChild) return;
  tz::GameObject* bone = _hueso.Get();
  if (!bone) {
    tz::Debug::LogError("HuesoPos: no bone to follow");
    return;
  }
  gameObject()->SetParent(bone, true);
}

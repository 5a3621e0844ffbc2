/*
 * Copies the current life count into a label each frame; a flag passed in by the caller keeps a
 * lasting gap to one log line.
 */
#include "core/Lifes.h"

#include "platform/engine/Log.h"
#include "platform/framework/LivesManager.h"

void Lifes::Escribir(const tz::Ref<tz::Text>& label, bool& reported, const char* who) {
  tz::Text* t = label.Get();
  tz::LivesManager* lives = tz::LivesManager::Instance.Get();
  if (t && lives) {
    t->text = Texto(lives->CurrentLives);
    // Re-arms the log, so a label or keeper that goes missing again later is reported again.
    reported = false;
    return;
  }
  if (reported) return;  // written every frame: one line, not one per frame
  reported = true;
  tz::Debug::Log(std::string(who) + (t ? ": no lives keeper" : ": no lives label set"));
}

void Lifes::Update() { Escribir(_txtLifes, _reported, "Lifes"); }

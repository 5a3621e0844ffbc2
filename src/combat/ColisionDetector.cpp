/*
 * Maps a trigger contact to a feedback slot by the other object's tag and, for markers, by its
 * number. Play then checks the slot before using it.
 */
#include "combat/ColisionDetector.h"

#include <string>

#include "platform/engine/Log.h"
#include "platform/engine/Physics2D.h"
#include "presentation/EventosColision.h"

void ColisionDetector::Play(size_t index) {
  // With two feedbacks set, touching the player asks for index 2 and ends here with a log line.
  if (index >= _feeds.size()) {
    tz::Debug::Log("ColisionDetector: has " + std::to_string(_feeds.size()) + " feedbacks, needs " +
                   std::to_string(kFeedsNeeded) + "; feedback " + std::to_string(index) + " skipped");
    return;
  }
  if (tz::FeedbackPlayer* f = _feeds[index].Get()) f->PlayFeedbacks();
  else tz::Debug::Log("ColisionDetector: feedback " + std::to_string(index) + " is not set");
}

void ColisionDetector::OnTriggerEnter2D(tz::Collider2D* other) {
  if (!other || !other->gameObject()) return;
  tz::GameObject* o = other->gameObject();
  if (o->CompareTag("Colisionador")) {
    if (const EventosColision* ev = o->GetComponent<EventosColision>()) {
      // Any number but 0 shares slot 1, so markers 1 and 7 sound alike.
      if (ev->_idColision != 0) {
        Play(1);
        tz::Debug::Log("colision 1");
      } else {
        Play(0);
        tz::Debug::Log("colision 0");
      }
    } else {
      tz::Debug::Log("ColisionDetector: \"" + o->name() + "\" is tagged Colisionador but has no EventosColision");
    }
  }
  if (o->CompareTag("Player")) Play(2);
}

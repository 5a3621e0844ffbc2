#pragma once
// The travelling heart: it removes its own object when it touches the finish
// marker (tag "EventosColision", number 5); other contacts are ignored.
#include "platform/engine/Engine.h"
#include "platform/engine/Physics2D.h"

class HeartMove : public tz::Component {
 public:
  bool _candetect = true;  // not read
  void OnTriggerEnter2D(tz::Collider2D* other) override;
};

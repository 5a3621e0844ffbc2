#pragma once
// A numbered collision marker: other components test `_idColision` of the
// object they touch (5 is the heart at the finish).
#include "platform/engine/Engine.h"

class EventosColision : public tz::Component {
 public:
  int _idColision = 0;  // scene
};

// True when `obj` is tagged `tag` and carries an EventosColision numbered `id`.
bool IsCollisionMarker(const tz::GameObject* obj, const char* tag, int id);

/*
 * Matches a touched object by tag and marker number, treating null as no match.
 */
#include "presentation/EventosColision.h"

bool IsCollisionMarker(const tz::GameObject* obj, const char* tag, int id) {
  if (!obj || !obj->CompareTag(tag)) return false;
  const EventosColision* marker = obj->GetComponent<EventosColision>();
  return marker && marker->_idColision == id;
}

/*
 * Ends the run when the player's collider enters, or when Terminar is called directly; the
 * collider's enabled state doubles as the "already finished" mark.
 */
#include "core/TerminoNivel.h"

#include "core/TheManager.h"
#include "platform/engine/Log.h"

void TerminoNivel::OnTriggerEnter2D(tz::Collider2D* other) {
  if (!other || !other->gameObject()->CompareTag("Player")) return;
  Terminar();
}

void TerminoNivel::Terminar() {
  tz::Collider2D* box = _boxCol.Get();
  // An unset reference falls back to the collider on this object.
  if (!box) box = gameObject()->GetComponent<tz::Collider2D>();
  // A switched-off area never finishes the level again, whatever the contact order.
  if (box && !box->enabled()) return;
  if (TheManager* m = TheManager::_instance.Get()) m->DisableUi();
  else tz::Debug::Log("TerminoNivel: no TheManager to finish the level");
  if (box) box->SetEnabled(false);
  else tz::Debug::Log("TerminoNivel: no box collider to switch off");
}

/*
 * The polled key and the bound name both end in PlataformaDoIt, which authorizes the referenced
 * platform to move or logs that there is none.
 */
#include "combat/PlataformaBehavior.h"

#include "platform/engine/Log.h"

PlataformaBehavior::PlataformaBehavior() { Bind<&PlataformaBehavior::PlataformaDoIt>("PlataformaDoIt"); }

void PlataformaBehavior::Update() {
  if (engine().input().GetKeyDown("A")) PlataformaDoIt();
}

void PlataformaBehavior::PlataformaDoIt() {
  if (tz::MovingPlatform* mp = _movingPlatform.Get()) mp->AuthorizeMovement();
  else tz::Debug::Log("PlataformaBehavior: no moving platform to start");
}

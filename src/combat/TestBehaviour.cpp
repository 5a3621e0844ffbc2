/*
 * Binds Hola by name and, on start, to the button's click.
 */
#include "combat/TestBehaviour.h"

#include "platform/engine/Log.h"

TestBehaviour::TestBehaviour() { Bind<&TestBehaviour::Hola>("Hola"); }

void TestBehaviour::Start() {
  tz::Button* b = _boton.Get();
  if (!b) {
    tz::Debug::Log("TestBehaviour: no button to hook Hola to");
    return;
  }
  // The listener keeps a Ref instead of a raw pointer, and a click does nothing once Get returns
  // null.
  tz::Ref<TestBehaviour> self(this);
  b->AddListener([self] {
    if (TestBehaviour* t = self.Get()) t->Hola();
  });
}

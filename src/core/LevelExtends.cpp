#include "core/LevelExtends.h"

#include "platform/framework/Events.h"

void LevelExtends::FinDeJuego() {
  Cleanup();
  tz::EventBus::Trigger(tz::GameEventType::GameOver);
  LoadGameOverScene();
}

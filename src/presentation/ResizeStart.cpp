/*
 * Overwrites the model's position, scale and rotation once, at start; without a model it only
 * logs.
 */
#include "presentation/ResizeStart.h"

#include "platform/engine/Log.h"

void ResizeStart::Start() {
  tz::GameObject* model = _sizeTrans.Get();
  if (!model) {
    tz::Debug::Log("ResizeStart: no model to pose");
    return;
  }
  model->SetPosition(kPosicion);
  model->SetLocalScale({kEscala, kEscala, kEscala});
  model->SetEulerAngles(kRotacion);
}

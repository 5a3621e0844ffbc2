#pragma once
// Puts a model into its fixed showcase pose when the scene starts.
#include "platform/engine/Engine.h"

class ResizeStart : public tz::Component {
 public:
  static constexpr tz::Vec3 kPosicion{-0.433f, 0.26f, -0.75f};  // world
  static constexpr float kEscala = 0.5f;                         // uniform
  static constexpr tz::Vec3 kRotacion{0, -150, 0};               // degrees, world

  tz::Ref<tz::GameObject> _sizeTrans;  // scene: the model to pose

  void Start() override;
};

#pragma once
// The camera zone near the finish: when the player walks in, the camera
// zooms in all the way and the love effects play.
#include "platform/engine/Engine.h"
#include "platform/engine/Physics2D.h"
#include "platform/framework/CameraController.h"
#include "platform/fx/FeedbackPlayer.h"

class LoveFeed : public tz::Component {
 public:
  tz::Ref<tz::CameraController> _cameraControl;  // scene
  tz::Ref<tz::FeedbackPlayer> _vfxPlay;          // scene
  tz::Ref<tz::GameObject> _closeCam;             // the close-up camera (scene)

  LoveFeed();
  void OnTriggerEnter2D(tz::Collider2D* other) override;
  // Switches the close-up camera on and zooms the camera in.
  void TestZoom();
};

/*
 * Forces the camera's MinimumZoom to 1 on player contact or through the bound TestZoom. Each
 * reference is checked separately, so a missing camera does not stop the effects.
 */
#include "presentation/LoveFeed.h"

#include "platform/engine/Log.h"

LoveFeed::LoveFeed() { Bind<&LoveFeed::TestZoom>("TestZoom"); }

void LoveFeed::OnTriggerEnter2D(tz::Collider2D* other) {
  if (!other || !other->gameObject()->CompareTag("Player")) return;
  if (tz::CameraController* cam = _cameraControl.Get())
    cam->MinimumZoom = 1;
  else
    tz::Debug::LogError("LoveFeed: no camera controller");
  if (tz::FeedbackPlayer* fx = _vfxPlay.Get())
    fx->PlayFeedbacks();
  else
    tz::Debug::LogError("LoveFeed: no effects to play");
}

// Unlike the trigger, this also activates the close-up camera and plays no effects.
void LoveFeed::TestZoom() {
  if (tz::GameObject* close = _closeCam.Get())
    close->SetActive(true);
  else
    tz::Debug::LogError("LoveFeed: no close-up camera");
  if (tz::CameraController* cam = _cameraControl.Get())
    cam->MinimumZoom = 1;
  else
    tz::Debug::LogError("LoveFeed: no camera controller");
}

#pragma once
// Follows a target with smoothing, a look-ahead in its facing direction and a
// vertical dead zone, clamped to the level bounds. The view size (visible
// half-height in world units) moves toward MinimumZoom while the target
// stands still and toward MaximumZoom while it moves.
#include "platform/engine/Engine.h"
#include "platform/engine/EngineRef.h"

namespace tz {

class CameraController : public Component {
 public:
  static constexpr float kDefaultSize = 8.4375f;  // 270 px / 16 px per unit / 2
  static constexpr float kAspect = 480.0f / 270.0f;  // of the default 480x270 view

  Ref<GameObject> Target;
  float FollowSpeed = 8;       // 1/s, exponential approach
  float LookAhead = 1.5f;      // world units ahead of the facing direction
  float LookAheadSpeed = 3;    // units/s the look-ahead shifts
  float VerticalDeadZone = 1;  // half-height the target may move without the camera following
  Rect LevelBounds{};          // world units; zero size = unbounded
  float MinimumZoom = kDefaultSize;  // half-height while standing still
  float MaximumZoom = kDefaultSize;  // half-height while moving
  float ZoomSpeed = 4;         // units of half-height per second
  float StillSpeed = 0.05f;    // target speed (units/s) below which it stands still

  // The player's view setting: 1 shows the whole 480x270 view, 2 a view twice
  // as close around the target. Divides both zoom sizes, with the pixel
  // camera's closeness (see ViewScale).
  struct ViewZoomTag;
  static inline EngineValue<int, ViewZoomTag, 1> viewZoom;

  // How much closer than the whole view: viewZoom times the closeness a
  // pixel-perfect camera on this object asks for (the HUD's zoom button).
  float ViewScale() const;
  float CurrentSize() const { return _size; }
  // Integer render scale: clamp(round(8.4375 / size), 1, 3).
  int PixelZoom() const;
  // Centre of the view, shake included.
  Vec2 ViewCenter() const;
  // What the view shows now, in world units.
  Rect ViewRect() const;
  // Jumps straight to the target (scene start, respawn).
  void SnapToTarget();

  void Start() override;
  void Update() override;

 private:
  Vec2 Desired(Vec2 targetPos);
  Vec2 Clamped(Vec2 c) const;
  void ApplyTransform();
  Vec2 _center{0, 0};
  float _size = kDefaultSize;
  float _look = 0;
  float _focusY = 0;
  Vec2 _lastTarget{0, 0};
  bool _hasLast = false;
  bool _facingRight = true;
};

}  // namespace tz

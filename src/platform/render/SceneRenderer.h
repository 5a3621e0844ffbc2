#pragma once
// Draws the engine's scene into an RGBA image: sky, world (tile layers and
// sprites, sorted by order, seen through the camera at an integer pixel
// zoom), then the screen-space UI canvases. What it draws comes from the
// engine's RenderList, which the drawables keep themselves, so a frame does
// not search the scene. Rendering reads objects and never changes game state;
// the window and headless screenshots use the same code.
#include "platform/engine/Engine.h"
#include "platform/engine/RenderList.h"
#include "platform/engine/Ui.h"
#include "platform/render/Font.h"
#include "platform/render/Bitmap.h"
#include "platform/render/SpriteBank.h"

namespace tz {

class SceneRenderer {
 public:
  // The default frame; Render draws at the engine's virtual width (VirtualScreen).
  static constexpr int kWidth = 480;
  static constexpr int kHeight = 270;
  static constexpr int kArtPixelsPerUnit = 16;

  SceneRenderer(const SpriteBank& sprites, const Font& font) : _sprites(sprites), _font(font) {}
  void Render(Engine& engine, Bitmap& target);

  // World point -> art pixel of the world layer (before the zoom), for tests.
  static void WorldToArt(Vec2 world, Vec2 camCenter, int viewW, int viewH, float parallax, int& x, int& y);

 private:
  struct WorldItem {
    int order;
    size_t seq;
    const Component* c;
    RenderList::Kind kind;
  };
  void DrawWorld(RenderList& list, const Engine& engine, Bitmap& world, Vec2 cam);
  void DrawSprite(const SpriteRenderer& sr, Painter& p, Vec2 cam, int w, int h);
  void DrawTiles(const TileMapRenderer& tm, Painter& p, Vec2 cam, int w, int h);
  void DrawUi(RenderList& list, const Engine& engine, Painter& p);
  void DrawUiNode(GameObject* o, Painter& p);
  // Where a sprite image's pivot lands on screen and at which pixel scale.
  bool UiSpriteAnchor(const Image& img, int& x, int& y, int& scale, int depth = 0) const;

  const SpriteBank& _sprites;
  const Font& _font;
  Bitmap _world{kWidth, kHeight};
  std::vector<WorldItem> _items;
  std::vector<std::pair<int, GameObject*>> _canvases;
  double _uiTime = 0;  // unscaled seconds of the frame being drawn (UI shimmer)
};

Color ToColor(const Tint& t);

}  // namespace tz

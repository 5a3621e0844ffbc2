/*
 * Paints one frame from the engine's RenderList into a bitmap: a sky gradient, the world sorted by
 * order, then the UI canvases and the focus ring on top. Above zoom 1 the world goes into a
 * smaller layer that is enlarged by whole pixels before the UI is drawn, so the UI keeps the
 * target's full resolution. World positions go through WorldToArt, while UI rectangles are rounded
 * straight to pixels. The layer and the work lists are members reused between frames, so one
 * renderer must not draw two frames at once.
 */
#include "platform/render/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/engine/RenderList.h"
#include "platform/engine/VirtualScreen.h"
#include "platform/render/Painter.h"

namespace tz {

Color ToColor(const Tint& t) {
  auto c = [](float v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f)); };
  return Color(c(t.r), c(t.g), c(t.b), c(t.a));
}

namespace {

// Art pixels as a whole number, clamped far outside any screen so that a
// thing at an absurd distance (or NaN) neither overflows nor shows.
int ArtPixel(float v) {
  constexpr float kFar = 1 << 24;
  // Written as a negated test so that NaN, which fails every comparison, also ends here instead of
  // reaching the cast, which is undefined for it.
  if (!(v > -kFar)) return -(1 << 24);
  if (v >= kFar) return 1 << 24;
  // Halves round up on both sides of 0 (lround would round -0.5 down), so two
  // neighbouring tiles never open a pixel's gap where the view's centre falls
  // on half an art pixel.
  return static_cast<int>(std::floor(v + 0.5f));
}

// Whole cell at or below v, clamped the same way.
int CellIndex(float v) {
  constexpr float kFar = 1 << 24;
  if (!(v > -kFar)) return -(1 << 24);
  if (v >= kFar) return 1 << 24;
  return static_cast<int>(std::floor(v));
}

}  // namespace

// Scales the camera by the parallax (0 pins a thing to the view, 1 is normal scrolling) and flips
// y, since world y grows upwards and rows grow downwards. With the camera at (15, 8.4375) and a
// 480 x 270 view, world (0, 0) gives x = -240 + 240 = 0 and y = 135 + 135 = 270, just below the
// last row.
void SceneRenderer::WorldToArt(Vec2 world, Vec2 cam, int viewW, int viewH, float parallax, int& x, int& y) {
  float cx = cam.x * parallax, cy = cam.y * parallax;
  x = ArtPixel((world.x - cx) * kArtPixelsPerUnit) + viewW / 2;
  y = viewH / 2 - ArtPixel((world.y - cy) * kArtPixelsPerUnit);
}

namespace {

// The keyboard / gamepad focus: a white 2 px ring between dark edges, over
// everything, so it reads on light and dark buttons alike.
void DrawFocus(Engine& engine, Painter& p) {
  const Button* b = engine.ui().Focused();
  if (!b) return;
  Rect r = b->ScreenRect();
  int x = static_cast<int>(std::lround(r.x)), y = static_cast<int>(std::lround(r.y));
  int w = static_cast<int>(std::lround(r.w)), h = static_cast<int>(std::lround(r.h));
  p.Rect(x - 4, y - 4, w + 8, h + 8, Color(20, 16, 28));
  p.Rect(x - 3, y - 3, w + 6, h + 6, Color(255, 255, 255));
  p.Rect(x - 2, y - 2, w + 4, h + 4, Color(255, 255, 255));
  p.Rect(x - 1, y - 1, w + 2, h + 2, Color(20, 16, 28));
}

}  // namespace

void SceneRenderer::Render(Engine& engine, Bitmap& target) {
  // As wide as the engine's virtual screen (480 unless a display asked for more).
  const int width = VirtualWidth(engine), height = kHeight;
  if (target.Width() != width || target.Height() != height) target.Resize(width, height);
  RenderList& list = engine.Get<RenderList>();
  Camera2D* cam = list.MainCamera();
  int zoom = cam ? cam->pixelZoom : 1;
  if (cam)
    if (auto* ppc = cam->gameObject()->GetComponent<PixelPerfectCamera>()) zoom = ppc->Zoom();
  zoom = std::clamp(zoom, 1, 4);
  // Without a camera the centre is half of 480 x 270 art pixels in units (240 / 16 and 135 / 16),
  // which puts world (0, 0) in the bottom-left corner.
  Vec2 center{15, 8.4375f};
  if (cam) center = cam->gameObject()->position().xy() + cam->shake;
  int ww = width / zoom, wh = height / zoom;
  // At zoom 1 the world is drawn straight into the target: no copy.
  Bitmap& world = zoom == 1 ? target : _world;
  if (world.Width() != ww || world.Height() != wh) world.Resize(ww, wh);

  // Sky: a vertical gradient.
  Tint top = cam ? cam->background : Tint::Rgb(110, 180, 230);
  Tint bottom = cam ? cam->backgroundBottom : top;
  for (int y = 0; y < wh; ++y) {
    float t = wh > 1 ? static_cast<float>(y) / (wh - 1) : 0;
    Tint row{Lerp(top.r, bottom.r, t), Lerp(top.g, bottom.g, t), Lerp(top.b, bottom.b, t), 1};
    Color c = ToColor(row);
    Color* px = world.Row(y);
    std::fill(px, px + ww, c);
  }
  DrawWorld(list, engine, world, center);

  if (zoom > 1) {
    // Integer upscale of the world layer into the target: each source row is
    // widened once, then copied down for the rows it covers.
    for (int y = 0; y < height; ++y) {
      Color* dst = target.Row(y);
      // Copies the row above when both come from the same source row. At zoom 4 and height 270 the
      // world has 67 rows, so target rows 268 and 269 have no source of their own and repeat row
      // 66.
      if (y % zoom != 0 && y / zoom < wh && (y - 1) / zoom == y / zoom) {
        std::memcpy(dst, target.Row(y - 1), sizeof(Color) * width);
        continue;
      }
      const Color* src = _world.Row(std::min(y / zoom, wh - 1));
      for (int x = 0; x < width; ++x) dst[x] = src[std::min(x / zoom, ww - 1)];
    }
  }
  Painter p(target);
  DrawUi(list, engine, p);
  DrawFocus(engine, p);
}

void SceneRenderer::DrawWorld(RenderList& list, const Engine& engine, Bitmap& world, Vec2 cam) {
  // The list is in hierarchy order, so children draw over parents at equal order.
  _items.clear();
  // Numbers the kept items in list order and settles equal sorting orders, so the list order
  // survives the sort.
  size_t seq = 0;
  for (const RenderList::Item& it : list.World(engine)) {
    if (!it.c->IsActiveAndEnabled()) continue;
    const int order = it.kind == RenderList::Kind::Sprite ? static_cast<const SpriteRenderer*>(it.c)->sortingOrder
                                                          : static_cast<const TileMapRenderer*>(it.c)->sortingOrder;
    _items.push_back({order, seq++, it.c, it.kind});
  }
  std::stable_sort(_items.begin(), _items.end(), [](const WorldItem& a, const WorldItem& b) {
    return a.order != b.order ? a.order < b.order : a.seq < b.seq;
  });
  Painter p(world);
  for (auto& it : _items) {
    if (it.kind == RenderList::Kind::Sprite)
      DrawSprite(*static_cast<const SpriteRenderer*>(it.c), p, cam, world.Width(), world.Height());
    else
      DrawTiles(*static_cast<const TileMapRenderer*>(it.c), p, cam, world.Width(), world.Height());
  }
}

void SceneRenderer::DrawSprite(const SpriteRenderer& sr, Painter& p, Vec2 cam, int w, int h) {
  const Sprite* s = _sprites.Find(sr.sprite);
  if (!s) return;
  GameObject* o = sr.gameObject();
  bool flip = sr.flipX;
  int x = 0, y = 0;
  auto* attach = o->GetComponent<SpriteAttach>();
  // The point belongs to the nearest ancestor drawing a sprite (bone and
  // holder nodes in between carry none).
  GameObject* parent = o->parent();
  SpriteRenderer* psr = nullptr;
  // Climbs at most 8 ancestors and leaves `parent` on the one found, whose position is used below.
  // Without a SpriteAttach, or with no such ancestor, psr stays null and the object is placed by
  // its own position.
  for (int depth = 0; attach && parent && depth < 8; parent = parent->parent(), ++depth)
    if ((psr = parent->GetComponent<SpriteRenderer>())) break;
  if (attach && psr) {
    const Sprite* ps = _sprites.Find(psr->sprite);
    if (!ps) return;
    Vec3 pp = parent->position();
    WorldToArt(Vec2{pp.x + psr->offset.x, pp.y + psr->offset.y}, cam, w, h, psr->parallax, x, y);
    if (const Sprite::Point* pt = ps->FindPoint(attach->point)) {
      auto off = ps->PointOffset(*pt, psr->flipX);
      x += off.x;
      y += off.y;
    }
    flip = psr->flipX;
  } else {
    Vec3 pos = o->position();
    WorldToArt(Vec2{pos.x + sr.offset.x, pos.y + sr.offset.y}, cam, w, h, sr.parallax, x, y);
    // Off the view: nothing to draw.
    if (!sr.tileX) {
      // Left edge of the sprite's box: 16 wide with pivot 4, it is x - 4, or x - 12 when flipped.
      // Repeating sprites skip this test because a copy can be in view when the first is not.
      const int left = x - (flip ? s->w - s->pivotX : s->pivotX), top = y - s->pivotY;
      if (left >= w || top >= h || left + s->w <= 0 || top + s->h <= 0) return;
    }
  }
  Color tint = ToColor(sr.color);
  float alpha = sr.flashWhite ? 0.45f : 1.0f;
  if (sr.tileX && s->w > 0) {
    // C++ remainders keep the sign, so the width is added and the remainder taken again before one
    // width is subtracted. With width 32, pivot 0 and x = -70 the steps give -6, 26, 26, -6, and
    // copies land at -6, 26, 58 and so on. The first copy thus begins left of the view.
    int start = ((x - s->pivotX) % s->w + s->w) % s->w - s->w + s->pivotX;
    for (int xx = start; xx - s->pivotX < w; xx += s->w) p.DrawSprite(*s, xx, y, flip, tint, alpha);
    return;
  }
  p.DrawSprite(*s, x, y, flip, tint, alpha);
}

void SceneRenderer::DrawTiles(const TileMapRenderer& tm, Painter& p, Vec2 cam, int w, int h) {
  Vec3 base = tm.gameObject()->position();
  Vec2 origin{base.x + tm.origin.x, base.y + tm.origin.y};
  float halfW = w / 2.0f / kArtPixelsPerUnit, halfH = h / 2.0f / kArtPixelsPerUnit;
  // Visible cells plus a spare one on each side, cut to the map so that the lookups stay in range.
  // The double negation turns floor into ceiling. A 480 wide view centred on 15 with origin 0
  // spans units 0 to 30, so x0 is max(0, -1) = 0 and x1 is at most 31.
  int x0 = std::max(0, CellIndex(cam.x - halfW - origin.x) - 1);
  int x1 = std::min(tm.width - 1, -CellIndex(-(cam.x + halfW - origin.x)) + 1);
  int y0 = std::max(0, CellIndex(cam.y - halfH - origin.y) - 1);
  int y1 = std::min(tm.height - 1, -CellIndex(-(cam.y + halfH - origin.y)) + 1);
  // Cache sprite lookups per tile index.
  thread_local std::vector<const Sprite*> cache;
  cache.assign(tm.sprites.size(), nullptr);
  for (size_t i = 0; i < tm.sprites.size(); ++i) cache[i] = _sprites.Find(tm.sprites[i]);
  for (int cy = y0; cy <= y1; ++cy)
    for (int cx = x0; cx <= x1; ++cx) {
      uint16_t t = tm.At(cx, cy);
      // Tile 0 is empty and tile n uses sprites[n - 1]; numbers past the list, or whose sprite was
      // not found, are skipped.
      if (t == 0 || t > cache.size() || !cache[t - 1]) continue;
      int x, y;
      WorldToArt(Vec2{origin.x + cx, origin.y + cy}, cam, w, h, 1, x, y);
      p.DrawSprite(*cache[t - 1], x, y);  // tile pivots are bottom-left
    }
}

void SceneRenderer::DrawUi(RenderList& list, const Engine& engine, Painter& p) {
  // Set before any node is drawn, because the rainbow material reads it in DrawUiNode.
  _uiTime = engine.time().unscaledTime;
  std::vector<std::pair<int, GameObject*>>& canvases = _canvases;
  canvases.clear();
  for (Canvas* c : list.RootCanvases(engine))
    if (c->gameObject()->activeInHierarchy()) canvases.push_back({c->sortOrder, c->gameObject()});
  std::stable_sort(canvases.begin(), canvases.end(), [](auto& a, auto& b) { return a.first < b.first; });
  for (auto& [order, root] : canvases) DrawUiNode(root, p);
}

// Draws the object's images and texts in component order, then recurses into its children, so
// children cover their parent. An inactive object hides its whole subtree.
void SceneRenderer::DrawUiNode(GameObject* o, Painter& p) {
  if (!o->activeInHierarchy()) return;
  for (auto& c : o->components()) {
    if (!c->IsActiveAndEnabled()) continue;
    if (auto* img = dynamic_cast<tz::Image*>(c.get())) {
      Rect r = img->ScreenRect();
      int x = static_cast<int>(std::lround(r.x)), y = static_cast<int>(std::lround(r.y));
      int w = static_cast<int>(std::lround(r.w)), h = static_cast<int>(std::lround(r.h));
      std::string_view name = img->sprite;
      auto* btn = o->GetComponent<Button>();
      if (btn && btn->pressed() && !btn->pressedSprite.empty()) name = btn->pressedSprite;
      Color tint = ToColor(img->color);
      // Halves and lifts each channel, so a disabled button looks washed out: 255 becomes 167 and
      // 0 becomes 40. Alpha stays.
      if (btn && !btn->interactable) tint = Color(tint.r / 2 + 40, tint.g / 2 + 40, tint.b / 2 + 40, tint.a);
      const Sprite* s = name.empty() ? nullptr : _sprites.Find(name);
      if (!s) {
        // Only an image with no sprite name draws a flat rectangle; a name the bank does not find
        // draws nothing.
        if (name.empty()) {
          if (img->fillMode == FillMethod::Horizontal) w = static_cast<int>(std::lround(w * img->fillAmount()));
          p.FillRect(x, y, w, h, tint);
        }
      } else if (img->nineSlice) {
        int border = std::max(1, std::min(s->w, s->h) / 3);
        p.DrawNineSlice(*s, x, y, w > 0 ? w : s->w, h > 0 ? h : s->h, border, Color::White(), tint.a / 255.0f);
      } else if (img->fillMode != FillMethod::None) {
        FillMode m = img->fillMode == FillMethod::Horizontal ? FillMode::Horizontal
                     : img->fillMode == FillMethod::Vertical ? FillMode::Vertical
                                                             : FillMode::Radial360;
        // The painter puts the pivot on the given point, so adding the pivot here lands the
        // sprite's top-left on (x, y).
        p.DrawSpriteFill(*s, x + s->pivotX, y + s->pivotY, img->fillAmount(), m, false, tint);
      } else if (img->pixelScale > 1 || o->GetComponent<SpriteAttach>()) {
        int ax = 0, ay = 0, scale = 1;
        if (UiSpriteAnchor(*img, ax, ay, scale)) p.DrawSpriteScaled(*s, ax, ay, scale, false, tint);
      } else {
        // Centre the sprite in its box when the box is larger.
        int ox = w > s->w ? (w - s->w) / 2 : 0, oy = h > s->h ? (h - s->h) / 2 : 0;
        if (img->material == kRainbowMaterial)
          p.DrawSpriteRainbow(*s, x + ox + s->pivotX, y + oy + s->pivotY, static_cast<float>(_uiTime * 0.5), tint);
        else
          p.DrawSprite(*s, x + ox + s->pivotX, y + oy + s->pivotY, false, tint);
      }
    } else if (auto* txt = dynamic_cast<Text*>(c.get())) {
      Rect r = txt->ScreenRect();
      IRect box{static_cast<int>(std::lround(r.x)), static_cast<int>(std::lround(r.y)),
                static_cast<int>(std::lround(r.w)), static_cast<int>(std::lround(r.h))};
      // A box without a size takes the measured size of the text, since alignment needs a real
      // width and height.
      if (box.w <= 0) box.w = _font.Measure(txt->text, txt->scale);
      if (box.h <= 0) box.h = _font.MeasureHeight(txt->text, txt->scale);
      Align h = txt->align == TextAlign::Left ? Align::Start : txt->align == TextAlign::Center ? Align::Center : Align::End;
      Color col = ToColor(txt->color);
      if (txt->shadow) {
        IRect sb = box;
        // The shadow moves by one font pixel at the text's scale and shares its alpha, so both
        // fade together. It has to be drawn before the text.
        sb.x += txt->scale;
        sb.y += txt->scale;
        _font.DrawAligned(p, sb, txt->text, Color(20, 16, 28, col.a), h, Align::Center, txt->scale);
      }
      _font.DrawAligned(p, box, txt->text, col, h, Align::Center, txt->scale);
    }
  }
  for (GameObject* ch : o->children()) DrawUiNode(ch, p);
}

// Places an attached image by its nearest ancestor image with a known sprite, asking this same
// method for that ancestor's anchor, so a chain of attachments resolves from the outermost
// inwards. The attached image takes over the ancestor's scale and ignores its own. False, for a
// missing sprite or a chain deeper than 8, means nothing should be drawn, and the outputs may be
// unset.
bool SceneRenderer::UiSpriteAnchor(const Image& img, int& x, int& y, int& scale, int depth) const {
  const Sprite* s = _sprites.Find(img.sprite);
  if (!s || depth > 8) return false;
  GameObject* o = img.gameObject();
  if (o->GetComponent<SpriteAttach>()) {
    // The nearest ancestor image with a sprite carries the point.
    for (GameObject* a = o->parent(); a; a = a->parent()) {
      auto* pi = a->GetComponent<Image>();
      const Sprite* ps = pi ? _sprites.Find(pi->sprite) : nullptr;
      if (!ps) continue;
      if (!UiSpriteAnchor(*pi, x, y, scale, depth + 1)) return false;
      if (const Sprite::Point* pt = ps->FindPoint(o->GetComponent<SpriteAttach>()->point)) {
        auto off = ps->PointOffset(*pt, false);
        // Point offsets are in sprite pixels, so they grow with the scale: a point 12 right of and
        // 10 above the pivot moves the anchor by 36 and -30 at scale 3.
        x += off.x * scale;
        y += off.y * scale;
      }
      return true;
    }
  }
  scale = std::clamp(img.pixelScale, 1, 8);
  Rect r = img.ScreenRect();
  int w = static_cast<int>(std::lround(r.w)), h = static_cast<int>(std::lround(r.h));
  // Centres only when the box is larger: a 16 pixel sprite at scale 2 in a 40 pixel box starts 4
  // pixels in. A sprite that fills or exceeds the box starts at its top-left.
  int ox = w > s->w * scale ? (w - s->w * scale) / 2 : 0, oy = h > s->h * scale ? (h - s->h * scale) / 2 : 0;
  x = static_cast<int>(std::lround(r.x)) + ox + s->pivotX * scale;
  y = static_cast<int>(std::lround(r.y)) + oy + s->pivotY * scale;
  return true;
}

}  // namespace tz

#pragma once
// Reads a rendered screen the way a player's eye meets it: for every text on
// it, how far its letters stand out from the pixels right around them, and
// whether it fits its box. The letters are found by drawing the frame again
// with the texts in a marker colour (a few at a time, those whose boxes lie
// apart), so the pixels measured are the real ones: panel, sprite, shade,
// shadow or outline, whatever is there.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/RenderList.h"
#include "platform/engine/Ui.h"
#include "platform/engine/VirtualScreen.h"
#include "platform/render/Bitmap.h"
#include "platform/render/Font.h"
#include "platform/render/SceneRenderer.h"

namespace audit {

inline double Linear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
inline double Luminance(tz::Color c) {
  return 0.2126 * Linear(c.r / 255.0) + 0.7152 * Linear(c.g / 255.0) + 0.0722 * Linear(c.b / 255.0);
}
inline double Contrast(tz::Color a, tz::Color b) {
  double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

inline std::string PathOf(const tz::GameObject* o) {
  std::string p = o->name();
  for (const tz::GameObject* a = o->parent(); a; a = a->parent()) p = a->name() + "/" + p;
  return p;
}

struct TextReport {
  std::string path, text;
  int scale = 1;         // as drawn, after fitting
  bool fits = true;      // the text fits its box (wrapped and shrunk as the renderer does)
  bool read = false;     // its letters were on screen and not under a shade
  double contrast = 0;   // letters against their surroundings: the 5th percentile of every edge
  double needed = 4.5;   // 3 for large text (scale 2 and up)
};

struct ScreenReport {
  std::vector<TextReport> texts;
  // Panels drawn over another panel with no shade between them.
  std::vector<std::string> unshadedStacks;
};

// Objects of the UI in the order the renderer draws them.
inline void DrawOrder(tz::GameObject* o, std::vector<tz::GameObject*>& out) {
  if (!o->activeInHierarchy()) return;
  out.push_back(o);
  for (tz::GameObject* c : o->children()) DrawOrder(c, out);
}

inline bool IsShade(const tz::GameObject* o, int width) {
  auto* img = o->GetComponent<tz::Image>();
  if (!img || !img->IsActiveAndEnabled() || !img->sprite.empty() || img->color.a < 0.3f) return false;
  tz::Rect r = img->ScreenRect();
  return r.x <= 0 && r.y <= 0 && r.MaxX() >= width && r.MaxY() >= tz::SceneRenderer::kHeight;
}

inline bool IsPanel(const tz::GameObject* o) {
  auto* img = o->GetComponent<tz::Image>();
  return img && img->IsActiveAndEnabled() && img->sprite == "panel" && img->nineSlice;
}

inline ScreenReport Audit(tz::Engine& engine, tz::SceneRenderer& renderer, const tz::Font& font) {
  ScreenReport report;
  const int W = tz::VirtualWidth(engine), H = tz::SceneRenderer::kHeight;
  std::vector<std::pair<int, tz::GameObject*>> canvases;
  for (tz::Canvas* c : engine.Get<tz::RenderList>().RootCanvases(engine))
    if (c->gameObject()->activeInHierarchy()) canvases.push_back({c->sortOrder, c->gameObject()});
  std::stable_sort(canvases.begin(), canvases.end(), [](auto& a, auto& b) { return a.first < b.first; });
  std::vector<tz::GameObject*> order;
  for (auto& [s, root] : canvases) DrawOrder(root, order);

  // Texts, the last shade before each, and panels piled on panels.
  struct Item {
    tz::Text* text;
    bool underShade;
    tz::IRect box;
  };
  std::vector<Item> items;
  size_t lastShade = 0;
  bool anyShade = false;
  std::vector<std::pair<tz::Rect, std::string>> panels;  // since the last shade
  for (size_t i = 0; i < order.size(); ++i) {
    tz::GameObject* o = order[i];
    if (IsShade(o, W)) {
      lastShade = i;
      anyShade = true;
      panels.clear();
    }
    if (IsPanel(o)) {
      tz::Rect r = o->GetComponent<tz::Image>()->ScreenRect();
      for (auto& [pr, name] : panels)
        // A panel inside another (a frame within a box) is part of it; one that
        // sticks out of the one below is a panel over a panel.
        if (r.Overlaps(pr) && !(r.x >= pr.x && r.y >= pr.y && r.MaxX() <= pr.MaxX() && r.MaxY() <= pr.MaxY()) &&
            !(pr.x >= r.x && pr.y >= r.y && pr.MaxX() <= r.MaxX() && pr.MaxY() <= r.MaxY()))
          report.unshadedStacks.push_back(PathOf(o) + " over " + name);
      panels.push_back({r, PathOf(o)});
    }
    auto* t = o->GetComponent<tz::Text>();
    if (!t || !t->IsActiveAndEnabled() || t->text.empty()) continue;
    tz::Rect r = t->ScreenRect();
    tz::IRect box{static_cast<int>(std::lround(r.x)), static_cast<int>(std::lround(r.y)),
                  static_cast<int>(std::lround(r.w)), static_cast<int>(std::lround(r.h))};
    items.push_back({t, false, box});
    (void)lastShade;
  }
  // A text is under a shade when a shade is drawn after it.
  {
    size_t idx = 0;
    for (size_t i = 0; i < order.size(); ++i) {
      if (idx < items.size() && items[idx].text->gameObject() == order[i]) {
        items[idx].underShade = anyShade && lastShade > i;
        ++idx;
      }
    }
  }

  tz::Bitmap frame(W, H), marked(W, H);
  renderer.Render(engine, frame);
  // Batches of texts whose boxes (grown by the outline and a margin) lie apart.
  auto grown = [](tz::IRect b) { return tz::IRect{b.x - 3, b.y - 3, b.w + 6, b.h + 6}; };
  auto apart = [](tz::IRect a, tz::IRect b) {
    return a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
  };
  std::vector<int> batchOf(items.size(), -1);
  int batches = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    for (int b = 0; b < batches && batchOf[i] < 0; ++b) {
      bool ok = true;
      for (size_t j = 0; j < i && ok; ++j)
        if (batchOf[j] == b && !apart(grown(items[i].box), grown(items[j].box))) ok = false;
      if (ok) batchOf[i] = b;
    }
    if (batchOf[i] < 0) batchOf[i] = batches++;
  }
  const tz::Tint kMarker = tz::Tint::Rgb(255, 0, 255);
  std::vector<std::vector<uint8_t>> ink(items.size());
  for (int b = 0; b < batches; ++b) {
    std::vector<tz::Tint> saved;
    for (size_t i = 0; i < items.size(); ++i)
      if (batchOf[i] == b) {
        saved.push_back(items[i].text->color);
        items[i].text->color = tz::Tint{kMarker.r, kMarker.g, kMarker.b, items[i].text->color.a};
      }
    renderer.Render(engine, marked);
    size_t k = 0;
    for (size_t i = 0; i < items.size(); ++i)
      if (batchOf[i] == b) items[i].text->color = saved[k++];
    for (size_t i = 0; i < items.size(); ++i) {
      if (batchOf[i] != b) continue;
      ink[i].assign(static_cast<size_t>(W) * H, 0);
      tz::IRect g = grown(items[i].box);
      for (int y = std::max(0, g.y); y < std::min(H, g.y + g.h); ++y)
        for (int x = std::max(0, g.x); x < std::min(W, g.x + g.w); ++x)
          if (!(frame.Get(x, y) == marked.Get(x, y))) ink[i][static_cast<size_t>(y) * W + x] = 1;
    }
  }
  for (size_t i = 0; i < items.size(); ++i) {
    tz::Text* t = items[i].text;
    TextReport rep;
    rep.path = PathOf(t->gameObject());
    rep.text = t->text;
    const tz::IRect& box = items[i].box;
    rep.scale = t->scale;
    if (box.w > 0 && box.h > 0) {
      if (t->fit) {
        tz::Font::Fitted f = font.Fit(t->text, t->scale, box.w, box.h);
        rep.fits = f.fits;
        rep.scale = f.scale;
      } else {
        rep.fits = font.Measure(t->text, t->scale) <= box.w && font.MeasureHeight(t->text, t->scale) <= box.h;
      }
    }
    rep.needed = rep.scale >= 2 ? 3.0 : 4.5;
    std::vector<double> edges;
    const std::vector<uint8_t>& m = ink[i];
    if (!m.empty() && !items[i].underShade)
      for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
          if (!m[static_cast<size_t>(y) * W + x]) continue;
          for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
              int nx = x + dx, ny = y + dy;
              if ((!dx && !dy) || nx < 0 || ny < 0 || nx >= W || ny >= H || m[static_cast<size_t>(ny) * W + nx]) continue;
              edges.push_back(Contrast(frame.Get(x, y), frame.Get(nx, ny)));
            }
        }
    if (!edges.empty()) {
      std::sort(edges.begin(), edges.end());
      rep.read = true;
      rep.contrast = edges[edges.size() / 20];
    }
    report.texts.push_back(std::move(rep));
  }
  return report;
}

}  // namespace audit

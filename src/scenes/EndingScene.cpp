/*
 * Registers a scene whose builder runs three steps in order: the world objects made in code, a
 * music player if none is alive, then the layout. The component that the layout names is
 * registered before the scene itself, so the name is already known whenever the scene is built.
 */
#include "scenes/EndingScene.h"

#include "platform/engine/Ui.h"
#include "platform/fx/SpriteAnimation.h"
#include "presentation/FinalJuego.h"
#include "presentation/Musica.h"
#include "scenes/ScreenLayout.h"

namespace tazu {

namespace {

// The castle's courtyard at night: stone floor, the hero and the sweetheart
// side by side and hearts floating over them.
void BuildCourtyard(tz::Engine& e) {
  tz::GameObject* cam = e.CreateObject("Main Camera");
  // x 15.5 is the middle of the 31 tiles of ground; the figures stand 0.9 to either side of it.
  cam->SetPosition({15.5f, 8.4375f});
  auto* c2 = cam->AddComponent<tz::Camera2D>();
  c2->background = tz::Tint::Rgb(24, 18, 48);
  c2->backgroundBottom = tz::Tint::Rgb(150, 70, 120);
  tz::GameObject* ground = e.CreateObject("Ground");
  auto* tiles = ground->AddComponent<tz::TileMapRenderer>();
  tiles->width = 31;
  tiles->height = 3;
  tiles->sprites = {"tile.stone_top", "tile.stone"};
  // Cells hold a sprite's index plus one, with 0 for an empty cell, so 2 means "tile.stone". Rows
  // grow upward: row 2 is the top one and gets the edge tile, and its upper side at y 3 is where
  // the figures stand.
  tiles->cells.assign(31 * 3, 2);
  for (int x = 0; x < 31; ++x) tiles->cells[2 * 31 + x] = 1;
  auto figure = [&](const char* name, const char* base, int frames, float x, float y, bool flip) {
    tz::GameObject* o = e.CreateObject(name);
    o->SetPosition({x, y});
    tz::AddAnimatedSprite(*o, base, frames, 2)->flipX = flip;
    return o;
  };
  figure("Hero", "hero.idle", 2, 14.6f, 3, false);
  figure("Prince", "prince.idle", 2, 16.4f, 3, true);
  figure("Heart", "heart", 2, 15.5f, 5.2f, false);
  figure("HeartLeft", "heart", 2, 12.5f, 6.4f, false);
  figure("HeartRight", "heart", 2, 18.5f, 6.8f, false);
}

}  // namespace

void RegisterEndingScene(tz::Engine& engine) {
  RegisterLayoutComponent("FinalJuego", [](tz::GameObject& o) { o.AddComponent<FinalJuego>(); });
  engine.scenes().Register(kEndingScene, [](tz::Engine& e) {
    BuildCourtyard(e);
    // An instance that already exists is kept, so entering the scene never adds a second player
    // beside it.
    if (!Musica::_instance) e.Instantiate(MakeMusicPlayerPrefab(), {});
    BuildLayout(e, "ending");
  });
}

}  // namespace tazu

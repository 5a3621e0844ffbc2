// Draws the game's icon (the hero's head and shoulders on a rounded tile) with
// the game's own sprites and renderer, at every size a desktop asks for:
//
//   make_icons SPRITES_DIR OUT_DIR
//
// writes OUT_DIR/NxN/apps/tazu.png for N in 16 22 24 32 48 64 128 256 512,
// the hicolor theme's layout. The picture is 16x16 sprite pixels, each drawn
// as a whole block at the largest scale that fits, centred.
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/render/Bitmap.h"
#include "platform/render/Painter.h"
#include "platform/render/Png.h"
#include "platform/render/SpriteBank.h"

namespace {

constexpr int kSide = 16;  // the picture, in sprite pixels
// The hero's frame is 16x24: rows 1 to 14 (hair to chest) fill the tile inside its rim.

tz::Bitmap Picture(const tz::Sprite& body, const tz::Sprite* hair) {
  tz::Bitmap frame(body.w, body.h);
  tz::Painter paint(frame);
  paint.DrawSprite(body, body.pivotX, body.pivotY);
  if (const tz::Sprite::Point* head = body.FindPoint("head"); head && hair) paint.DrawSprite(*hair, head->x, head->y);

  // A tile with its corners cut, a darker rim, and the portrait on it.
  const tz::Color fill(232, 192, 80), rim(140, 96, 40);
  tz::Bitmap out(kSide, kSide);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      const bool corner = (x == 0 || x == kSide - 1) && (y == 0 || y == kSide - 1);
      if (corner) continue;
      const bool edge = x == 0 || y == 0 || x == kSide - 1 || y == kSide - 1 ||
                        ((x == 1 || x == kSide - 2) && (y == 1 || y == kSide - 2));
      out.Set(x, y, edge ? rim : fill);
    }
  tz::Painter onTile(out);
  for (int y = 1; y < kSide - 1; ++y)
    for (int x = 1; x < kSide - 1; ++x) onTile.BlendPixel(x, y, frame.Get(x, y));
  return out;
}

tz::Bitmap Scaled(const tz::Bitmap& picture, int size) {
  const int scale = size >= kSide ? size / kSide : 1;
  const int drawn = kSide * scale;
  const int at = (size - drawn) / 2;
  tz::Bitmap out(size, size);
  for (int y = 0; y < drawn; ++y)
    for (int x = 0; x < drawn; ++x) out.Set(at + x, at + y, picture.Get(x / scale, y / scale));
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_icons SPRITES_DIR OUT_DIR\n");
    return 2;
  }
  tz::SpriteBank bank;
  bank.LoadDir(argv[1]);
  const tz::Sprite* body = bank.Find("hero.idle.0");
  if (!body) {
    std::fprintf(stderr, "make_icons: no sprite hero.idle.0 in %s\n", argv[1]);
    return 1;
  }
  const tz::Bitmap picture = Picture(*body, bank.Find("hair"));
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
    const std::string n = std::to_string(size);
    const std::filesystem::path dir = std::filesystem::path(argv[2]) / (n + "x" + n) / "apps";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (!tz::WritePng(Scaled(picture, size), (dir / "tazu.png").string())) {
      std::fprintf(stderr, "make_icons: cannot write %s\n", (dir / "tazu.png").c_str());
      return 1;
    }
  }
  return 0;
}

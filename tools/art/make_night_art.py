#!/usr/bin/env python3
"""Writes assets/sprites/night.txt: the night look of the Halloween levels.

The ground tiles are the meadow tiles in night colours (dead grass over
graveyard soil, dark stone, a castle-yard wall, iron spikes); the deco tiles
(tombstones, a cross, a jack-o'-lantern, a dead tree, an iron fence) and the
backdrop (moon and stars over a far castle, bare trees and graves on the
hills) are drawn here. Run it again after changing a shape or a colour."""
import math, os, random

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "../../assets/sprites/night.txt")

PALETTE = [
    ("k", "#0c0a18"), ("w", "#d8d4e8"), ("v", "#9894b4"), ("x", "#625e82"), ("z", "#3a3658"),
    ("p", "#f08a24"), ("q", "#b4520e"), ("r", "#6e2e0c"), ("y", "#ffe36a"), ("g", "#4e7a34"),
    ("b", "#4a3428"), ("c", "#2e2018"), ("e", "#f6f0cc"), ("f", "#d2c68e"), ("h", "#2c2452"),
    ("i", "#161130"), ("j", "#262048"), ("l", "#ffd866"), ("s", "#b6b2cc"), ("t", "#2a2640"),
]

# Night colours of the meadow tiles, by their palette letters.
GRASS = "G=#66704c g=#4a5440 h=#343c30 j=#1e2420"
SOIL = "D=#4c3c44 d=#382c36 e=#261e2a f=#120e18 w=#5c5064"
STONE = "S=#5e5c80 s=#444268 t=#2e2c4c u=#1c1a30"
RECOLORS = [
    ("tile.grass_top", GRASS + " " + SOIL), ("tile.grass_top_left", GRASS + " " + SOIL),
    ("tile.grass_top_right", GRASS + " " + SOIL), ("tile.dirt", SOIL), ("tile.dirt_left", SOIL),
    ("tile.dirt_right", SOIL), ("tile.stone", STONE), ("tile.stone_top", GRASS + " " + STONE),
    ("tile.brick", "R=#4c4670 r=#3a345e q=#2a2442 Q=#16122a"),
    ("tile.oneway", "f=#120e18 W=#6c5c4c w=#4e4038 v=#342a26"),
    ("tile.oneway_left", "f=#120e18 W=#6c5c4c w=#4e4038 v=#342a26"),
    ("tile.oneway_right", "f=#120e18 W=#6c5c4c w=#4e4038 v=#342a26"),
    ("tile.spikes", "S=#c4c4d8 s=#8a8aa4 t=#56566e u=#2c2c42"),
    ("tile.water_top", "A=#8aa0d0 B=#3a4e8a L=#46568ac8 K=#26346aa8 k=#1a2454b8"),
    ("tile.water", "A=#8aa0d0 B=#3a4e8a L=#46568ac8 K=#26346aa8 k=#1a2454b8"),
]
CLOUD = "5=#2e2a4a 9=#4c4670 0=#3c3860"

DECO = {
    # name: (width, height, rows); pivot at the bottom-left like every tile
    "deco.tomb": (16, 16, """
................
................
.....kkkkkk.....
....kwwwwwvk....
...kwwvvvvvxk...
...kwvvwvvvxk...
...kwvwwwvvxk...
...kwvvwvvvxk...
...kwvvwvvvxk...
...kwvvvvvvxk...
...kwvvvvvxxk...
...kvvvvvvxxk...
...kvvvvvxxxk...
..kkkkkkkkkkkk..
..kxxxxxxxxxzk..
..kkkkkkkkkkkk..
"""),
    "deco.cross": (16, 16, """
................
.......kk.......
......kwvk......
......kwvk......
...kkkkwvkkkk...
...kwwwwvvvvk...
...kxxxwvxxxk...
...kkkkwvkkkk...
......kwvk......
......kwvk......
......kwvk......
......kwxk......
......kvxk......
.....kkvxkk.....
....kzzzzzzk....
....kkkkkkkk....
"""),
    "deco.pumpkin": (16, 16, """
................
................
................
................
.......gg.......
.......gk.......
....kkkgkkkk....
...kpppqppppk...
..kpqyypqyypqk..
..kpqyypqyypqk..
..kppqpppqpppk..
..kpqpyyyyypqk..
..kpqqyyyyqpqk..
...kppqqqqppk...
....kkkkkkkk....
................
"""),
    "deco.fence": (16, 16, """
..k....k....k...
.kxk..kxk..kxk..
..x....x....x...
..x....x....x...
kkxkkkkxkkkkxkkk
xxxxxxxxxxxxxxxx
kkxkkkkxkkkkxkkk
..x....x....x...
..x....x....x...
..x....x....x...
..x....x....x...
kkxkkkkxkkkkxkkk
xxxxxxxxxxxxxxxx
kkxkkkkxkkkkxkkk
..x....x....x...
..x....x....x...
"""),
    "deco.deadtree": (16, 32, """
..c.........c...
..bc.......cb...
...bc..c..cb....
....bc.bccb.....
.....bcbcb...c..
.c....bbb...cb..
.bc...bbc..cb...
..bcc.bbc.cb....
....bcbbbcb.....
......bbbc......
......bbc.......
.....cbbc.......
.....bbbc.......
.....bbc........
.....bbc........
.....bbbc.......
......bbc.......
......bbc.......
......bbcc......
......bbbc......
......bbbc......
.....cbbbc......
.....bbbbc......
.....bbbbcc.....
.....bbbbbc.....
....cbbbbbc.....
....bbbbbbcc....
...cbbbbbbbc....
..cbbccbbbcbc...
..bbc..bbc.cbc..
.cc...cbbc..cc..
................
"""),
}


def meadow_tiles():
    """The sprites and palette of tiles.txt: {name: (header words, rows)}, {char: colour}."""
    palette, sprites = {}, {}
    with open(os.path.join(HERE, "../../assets/sprites/tiles.txt")) as f:
        lines = [l.rstrip("\n") for l in f]
    i = 0
    while i < len(lines):
        words = lines[i].split()
        if words[:2] == ["palette", "tiles"]:
            i += 1
            while lines[i].strip() != "end":
                c, v = lines[i].split()
                palette[c] = v
                i += 1
        elif words and words[0] == "sprite":
            name, rows = words[1], []
            i += 1
            while lines[i].strip() != "end":
                rows.append(lines[i].strip())
                i += 1
            sprites[name] = (words, rows)
        i += 1
    return sprites, palette


def blank(w, h):
    return [["."] * w for _ in range(h)]


def moon_and_castle():
    """240x80: stars, the moon, and a castle on a far ridge (seamless left/right)."""
    w, h = 240, 80
    g = blank(w, h)
    rnd = random.Random(12)
    for _ in range(45):
        x, y = rnd.randrange(w), rnd.randrange(34)
        g[y][x] = rnd.choice("wsv")
    cx, cy, r = 178, 16, 9
    for y in range(h):
        for x in range(w):
            d = math.hypot(x - cx, y - cy)
            if d <= r:
                # craters and a shaded rim
                g[y][x] = "f" if d > r - 1.5 or math.hypot(x - cx + 4, y - cy + 3) < 2.2 or math.hypot(x - cx - 3, y - cy - 4) < 1.6 else "e"
            elif d <= r + 1.5 and g[y][x] == ".":
                g[y][x] = "j"
    # ridge
    for x in range(w):
        top = int(46 + 3 * math.sin(2 * math.pi * x / w) + 2 * math.sin(6 * math.pi * x / w))
        for y in range(top, h):
            g[y][x] = "h"
    # castle: keep, towers with pointed roofs, lit windows
    def rect(x0, y0, x1, y1, ch="h"):
        for y in range(y0, y1):
            for x in range(x0, x1):
                g[y % h][x % w] = ch
    base = 46
    rect(30, base - 14, 70, base)               # curtain wall
    for x in range(30, 70, 4):                  # battlements
        rect(x, base - 16, x + 2, base - 14)
    for tx, th, tw in ((26, 22, 8), (46, 28, 10), (66, 20, 8)):
        rect(tx, base - th, tx + tw, base)
        for k in range(tw // 2 + 1):            # pointed roof
            rect(tx + k, base - th - (tw // 2 - k) - 2, tx + tw - k, base - th)
        rect(tx + tw // 2 - 1, base - th + 4, tx + tw // 2 + 1, base - th + 7, "l")
    for wx in (36, 41, 58, 62):
        rect(wx, base - 9, wx + 1, base - 7, "l")
    rect(51, base - 20, 53, base - 17, "l")
    return g


def hills_and_graves():
    """160x64: dark hills with bare trees and tombstones (seamless left/right)."""
    w, h = 160, 64
    g = blank(w, h)
    tops = []
    for x in range(w):
        top = int(40 + 5 * math.sin(2 * math.pi * x / w * 2) + 3 * math.sin(2 * math.pi * x / w * 5 + 1))
        tops.append(top)
        for y in range(top, h):
            g[y][x] = "i"
    def tree(x0, scale):
        y0 = tops[x0 % w]
        height = int(18 * scale)
        for k in range(height):
            g[y0 - k][x0 % w] = "i"
            if k > height // 3 and k % 4 == 0:
                side = 1 if (k // 4) % 2 else -1
                for j in range(1, int(6 * scale) - (k * 3) // height):
                    yy = y0 - k - j // 2
                    if 0 <= yy < h:
                        g[yy][(x0 + side * j) % w] = "i"
    for x0, s in ((12, 1.0), (55, 0.8), (96, 1.2), (140, 0.9)):
        tree(x0, s)
    for x0 in (30, 38, 72, 80, 118, 126, 150):
        y0 = tops[x0]
        for y in range(y0 - 5, y0):
            for x in range(x0, x0 + 4):
                if not (y == y0 - 5 and x in (x0, x0 + 3)):
                    g[y][x % w] = "i"
    return g


def sprite(name, grid, pivot):
    w, h = len(grid[0]), len(grid)
    rows = "\n".join("".join(r) for r in grid)
    return f"sprite {name} {w} {h} palette night pivot {pivot[0]} {pivot[1]}\n{rows}\nend\n"


def main():
    out = ["# Tazu - the night look of the Halloween levels (written by tools/art/make_night_art.py).",
           "# Ground tiles are the meadow tiles in night colours; deco tiles and backdrop are drawn.", "",
           "palette night"] + [f"{c} {v}" for c, v in PALETTE] + ["end", ""]
    out.append("# ground tiles at night: the meadow shapes, each in its own night palette")
    sprites, base = meadow_tiles()
    for k, (name, m) in enumerate(RECOLORS):
        words, rows = sprites[name]
        colours = dict(base)
        colours.update(dict(pair.split("=") for pair in m.split()))
        used = sorted({c for r in rows for c in r if c != "."})
        out.append(f"palette night{k}")
        out += [f"{c} {colours[c]}" for c in used]
        out.append("end")
        out.append(" ".join(["sprite", name + ".night"] + words[2:4] + ["palette", f"night{k}"] + words[6:]))
        out += rows
        out += ["end", ""]
    out.append("# graveyard deco (no collision): tombstone, cross, jack-o'-lantern, iron fence, dead tree")
    for name, (w, h, rows) in DECO.items():
        grid = [list(r) for r in rows.strip("\n").split("\n")]
        assert len(grid) == h and all(len(r) == w for r in grid), name
        out.append(sprite(name + ".night", grid, (0, h)))
    out.append("# backdrop: moon over a far castle, bare trees and graves on the hills")
    out.append(sprite("bg.mountains.night", moon_and_castle(), (0, 80)))
    out.append(sprite("bg.hills.night", hills_and_graves(), (0, 64)))
    out.append(f"recolor bg.cloud.0.night bg.cloud.0 {CLOUD}")
    out.append(f"recolor bg.cloud.1.night bg.cloud.1 {CLOUD}")
    with open(OUT, "w") as f:
        f.write("\n".join(out) + "\n")
    print("wrote", os.path.normpath(OUT))


if __name__ == "__main__":
    main()

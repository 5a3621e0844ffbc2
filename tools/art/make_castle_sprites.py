#!/usr/bin/env python3
"""Writes assets/sprites/castle.txt: the castle look's tiles, decorations and backdrop.

The art is drawn by the small routines below (masonry courses, planks, flames)
so each tile repeats seamlessly and the whole set shares one palette. The
output is ordinary text pixel art and can be touched up by hand afterwards;
re-running this script overwrites it.
"""
import os
import random
import sys

PALETTE = """\
palette castle
1 #e2ddd0
2 #b8b2a6
3 #8e8880
4 #66606a
5 #403b4a
6 #4e4a60
7 #3a364c
8 #282438
m #86a85e
M #557844
W #c8905a
w #94623a
v #643e26
f #2e1c18
i #a8b0c0
I #6a7080
k #2a2c36
R #d8404a
r #a02834
q #601830
Y #ffd860
y #d09a30
F #fff4b0
O #ffa634
o #e0542a
L #ffe6a0
l #e8a850
n #161428
A #c8e0e8
B #6890b0
K #3c5a86d8
J #2a4470e8
end

palette castlebg
a #5c4a7c
b #9a6a96
c #7a5a8e
d #684c7e
e #ffcf7a
g #3c2e58
h #2a2042
C #d8a8b8
D #b07a98
E #8a5a80
end
"""


class Grid:
    def __init__(self, w, h, fill="."):
        self.w, self.h = w, h
        self.px = [[fill] * w for _ in range(h)]

    def set(self, x, y, ch):
        if 0 <= x < self.w and 0 <= y < self.h and ch is not None:
            self.px[y][x] = ch

    def get(self, x, y):
        return self.px[y][x]

    def rect(self, x0, y0, x1, y1, ch):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.set(x, y, ch)

    def copy(self):
        g = Grid(self.w, self.h)
        g.px = [row[:] for row in self.px]
        return g

    def over(self, top):
        """This grid with `top`'s opaque pixels drawn over it."""
        g = self.copy()
        for y in range(self.h):
            for x in range(self.w):
                if top.px[y][x] != ".":
                    g.px[y][x] = top.px[y][x]
        return g

    def rows(self):
        return ["".join(r) for r in self.px]


def masonry(g, y0, y1, course, widths, light, mid, dark, mortar, seed, offset=0):
    """Courses of stone blocks between rows y0..y1; each course is `course`
    rows tall, block widths cycle through `widths`, alternate courses shift."""
    rnd = random.Random(seed)
    row = 0
    y = y0
    while y <= y1:
        shift = offset + (row % 2) * (widths[0] // 2)
        x = -shift
        i = row
        while x < g.w:
            bw = widths[i % len(widths)]
            i += 1
            for yy in range(y, min(y + course, y1 + 1)):
                for xx in range(x, x + bw):
                    if not 0 <= xx < g.w:
                        continue
                    if yy == y + course - 1 or xx == x + bw - 1:
                        ch = mortar
                    elif yy == y or xx == x:
                        ch = light
                    elif yy == y + course - 2 or xx == x + bw - 2:
                        ch = dark
                    else:
                        ch = mid
                    g.set(xx, yy, ch)
            # a pit or two in each block
            if bw > 3 and course > 3:
                px, py = x + 1 + rnd.randrange(bw - 3), y + 1 + rnd.randrange(course - 3)
                if 0 <= px < g.w and rnd.random() < 0.7:
                    g.set(px, py, dark)
            x += bw
        y += course
        row += 1


def moss(g, y, seed, depth=3):
    rnd = random.Random(seed)
    for x in range(g.w):
        d = rnd.choice([1, 1, 2, 2, depth])
        for yy in range(y, y + d):
            g.set(x, yy, "m" if yy == y else "M")


def wall_tile():
    g = Grid(16, 16)
    masonry(g, 0, 15, 4, [8, 8], "2", "3", "4", "5", seed=1)
    return g


def cap(g, seed):
    """A capstone slab along the top: light top edge, shadow below."""
    g.rect(0, 0, 15, 0, "5")
    g.rect(0, 1, 15, 1, "1")
    g.rect(0, 2, 15, 3, "2")
    g.rect(0, 4, 15, 4, "4")
    g.rect(0, 5, 15, 5, "5")
    rnd = random.Random(seed)
    for _ in range(3):
        g.set(rnd.randrange(16), 2 + rnd.randrange(2), "3")


def stone_top():
    g = wall_tile()
    masonry(g, 6, 15, 5, [8, 8], "2", "3", "4", "5", seed=2, offset=4)
    cap(g, 3)
    return g


def floor_top(edge=None):
    """Flagstone floor with moss creeping over its front edge."""
    g = Grid(16, 16)
    masonry(g, 4, 15, 4, [6, 5, 5], "3", "4", "5", "7", seed=4)
    g.rect(0, 0, 15, 0, "5")
    g.rect(0, 1, 15, 1, "1")
    g.rect(0, 2, 15, 2, "2")
    g.rect(0, 3, 15, 3, "4")
    moss(g, 2, 5)
    if edge:
        xs = range(0, 2) if edge == "left" else range(14, 16)
        for x in xs:
            for y in range(16):
                g.set(x, y, ".")
        x0 = 2 if edge == "left" else 13
        for y in range(1, 16):
            g.set(x0, y, "5")
        g.set(x0 + (1 if edge == "left" else -1), 1, "1")
    return g


def fill_tile(edge=None):
    """Rubble and mortar fill under a floor."""
    g = Grid(16, 16)
    masonry(g, 0, 15, 4, [6, 5, 5], "3", "4", "5", "7", seed=6, offset=2)
    if edge:
        xs = range(0, 2) if edge == "left" else range(14, 16)
        for x in xs:
            for y in range(16):
                g.set(x, y, ".")
        x0 = 2 if edge == "left" else 13
        for y in range(16):
            g.set(x0, y, "5")
    return g


def brick_tile():
    """Dark keep brick: small courses with a warm cast."""
    g = Grid(16, 16)
    masonry(g, 0, 15, 4, [4, 4], "W", "w", "v", "f", seed=7)
    rnd = random.Random(8)
    for _ in range(6):
        g.set(rnd.randrange(16), rnd.randrange(16), "3")
    return g


def plank(edge=None):
    g = Grid(16, 16)
    g.rect(0, 0, 15, 0, "f")
    g.rect(0, 1, 15, 1, "W")
    g.rect(0, 2, 15, 3, "w")
    g.rect(0, 4, 15, 4, "v")
    g.rect(0, 5, 15, 5, "f")
    for x in (5, 11):
        g.set(x, 2, "v")
        g.set(x, 3, "v")
    g.set(2, 2, "I")
    g.set(13, 2, "I")
    if edge == "left":
        g.rect(0, 0, 0, 5, ".")
        g.rect(1, 0, 1, 5, "f")
        # iron bracket into the wall
        for i in range(5):
            g.set(1 + i, 6 + i, "k")
            g.set(1, 6 + i, "k")
    if edge == "right":
        g.rect(15, 0, 15, 5, ".")
        g.rect(14, 0, 14, 5, "f")
        for i in range(5):
            g.set(14 - i, 6 + i, "k")
            g.set(14, 6 + i, "k")
    return g


def spikes():
    g = Grid(16, 16)
    for base in (1, 6, 11):
        for y in range(3, 13):
            half = (y - 3) // 4
            for x in range(base + 2 - half, base + 3 + half):
                g.set(x, y, "i" if x <= base + 2 else "I")
        g.set(base + 2, 2, "i")
    # dark outline so the points read against any sky
    pts = [(x, y) for y in range(16) for x in range(16) if g.get(x, y) in "iI"]
    for x, y in pts:
        for dx, dy in ((1, 0), (-1, 0), (0, -1)):
            if 0 <= x + dx < 16 and 0 <= y + dy < 16 and g.get(x + dx, y + dy) == ".":
                g.set(x + dx, y + dy, "k")
    g.rect(0, 13, 15, 13, "k")
    g.rect(0, 14, 15, 14, "I")
    g.rect(0, 15, 15, 15, "k")
    for x in range(1, 16, 4):
        g.set(x, 14, "i")
    return g


def water(top):
    g = Grid(16, 16, "K")
    rnd = random.Random(9 if top else 10)
    for y in range(8, 16):
        for x in range(16):
            g.set(x, y, "J")
    for _ in range(4):
        x, y = rnd.randrange(12), 5 + rnd.randrange(10)
        for i in range(3):
            g.set(x + i, y, "B")
    if top:
        for x in range(16):
            wave = (x // 4) % 2
            g.set(x, 0, "A" if wave else ".")
            g.set(x, 1, "B" if wave else "A")
            g.set(x, 2, "B")
    return g


def back_wall():
    """The hall's far wall: dark, non-solid masonry behind the play."""
    g = Grid(16, 16)
    masonry(g, 0, 15, 4, [8, 8], "6", "7", "8", "8", seed=11)
    return g


def torch():
    g = Grid(16, 16)
    # flame
    flame = ["...O....", "..OFO...", "..OFFO..", ".oOFFO..", ".oOFO...", "..oOo..."]
    for y, r in enumerate(flame):
        for x, ch in enumerate(r):
            if ch != ".":
                g.set(4 + x, 1 + y, ch)
    g.rect(5, 7, 9, 7, "y")
    g.rect(6, 8, 8, 8, "Y")
    g.rect(6, 9, 8, 9, "y")
    g.rect(7, 10, 7, 12, "k")
    g.rect(6, 13, 9, 13, "k")
    return g


def banner():
    g = Grid(16, 16)
    g.rect(2, 0, 13, 0, "w")
    g.set(2, 0, "Y")
    g.set(13, 0, "Y")
    g.rect(3, 1, 12, 11, "R")
    g.rect(11, 1, 12, 11, "r")
    g.rect(3, 1, 3, 11, "r")
    # gold crest
    for y, r in enumerate(["..Y..", ".YyY.", "YyYyY", ".YyY.", "..Y.."]):
        for x, ch in enumerate(r):
            if ch != ".":
                g.set(5 + x, 3 + y, ch)
    # swallow tail
    for i in range(4):
        g.rect(3 + i, 12 + i, 6 - 0, 12 + i, None)
    for y in range(12, 16):
        d = y - 11
        g.rect(3, y, 7 - d, y, "r")
        g.rect(8 + d, y, 12, y, "q")
    return g


def window():
    g = Grid(16, 16)
    # arched window with a glow and a mullion
    for y in range(2, 14):
        for x in range(4, 12):
            if y < 4 and (x < 5 + (3 - y) or x > 10 - (3 - y)):
                continue
            g.set(x, y, "L" if y < 9 else "l")
    g.rect(7, 2, 8, 13, "n")
    g.rect(4, 8, 11, 8, "n")
    for y in range(1, 15):
        g.set(3, y, "5")
        g.set(12, y, "5")
    g.rect(3, 14, 12, 14, "2")
    g.rect(2, 15, 13, 15, "5")
    g.rect(5, 1, 10, 1, "5")
    return g


def chain():
    g = Grid(16, 16)
    for y in range(0, 16, 4):
        g.rect(7, y, 8, y, "i")
        g.set(6, y + 1, "I")
        g.set(9, y + 1, "I")
        g.set(6, y + 2, "I")
        g.set(9, y + 2, "I")
        g.rect(7, y + 3, 8, y + 3, "k")
    return g


def merlon():
    """A battlement's tooth standing on the wall walk (drawn in front, no collision)."""
    g = Grid(16, 16)
    g.rect(2, 4, 13, 15, "3")
    masonry(g, 4, 15, 4, [6, 6], "2", "3", "4", "5", seed=12)
    for y in range(4, 16):
        for x in list(range(0, 2)) + list(range(14, 16)):
            g.set(x, y, ".")
    g.rect(2, 3, 13, 3, "5")
    g.rect(2, 4, 13, 4, "1")
    g.rect(2, 4, 2, 15, "5")
    g.rect(13, 4, 13, 15, "5")
    return g


def drawbridge():
    """The moving platform: three tiles of oak boards banded with iron."""
    g = Grid(48, 10)
    g.rect(0, 0, 47, 0, "f")
    g.rect(0, 1, 47, 1, "W")
    g.rect(0, 2, 47, 7, "w")
    g.rect(0, 8, 47, 8, "v")
    g.rect(0, 9, 47, 9, "f")
    for x in range(0, 48, 8):
        g.rect(x, 1, x, 8, "v")
    for x in (3, 23, 43):
        g.rect(x, 0, x + 2, 9, "I")
        g.rect(x, 2, x + 2, 2, "i")
    g.set(0, 0, ".")
    g.set(47, 0, ".")
    g.set(0, 9, ".")
    g.set(47, 9, ".")
    return g


def far_towers():
    """Distant keep and towers against the sky, a few windows lit."""
    g = Grid(160, 80)
    base = 62
    g.rect(0, base, 159, 79, "c")
    towers = [(8, 14, 30), (30, 20, 18), (56, 12, 40), (86, 24, 8), (118, 14, 26), (140, 10, 44)]
    for x0, w, top in towers:
        g.rect(x0, top, x0 + w - 1, 79, "c")
        g.rect(x0 + w - 2, top, x0 + w - 1, 79, "d")
        # crenels
        for x in range(x0, x0 + w, 4):
            g.rect(x, top - 3, x + 1, top - 1, "c")
        # cone roof on the narrow ones
        if w <= 12:
            for i in range(10):
                g.rect(x0 + i // 2, top - 4 - i, x0 + w - 1 - i // 2, top - 4 - i, "d")
            g.set(x0 + w // 2, top - 15, "e")
        rnd = random.Random(x0)
        for _ in range(max(1, w // 7)):
            wx, wy = x0 + 2 + rnd.randrange(max(1, w - 5)), top + 4 + rnd.randrange(12)
            g.rect(wx, wy, wx, wy + 2, "e" if rnd.random() < 0.7 else "h")
    # curtain walls between the towers
    for x in range(0, 160, 4):
        g.rect(x, base - 3, x + 1, base - 1, "c")
    # a haze band at the foot
    g.rect(0, 76, 159, 79, "b")
    return g


def near_walls():
    """The outer wall close by: crenellations and arrow slits."""
    g = Grid(160, 64)
    top = 40
    g.rect(0, top, 159, 63, "g")
    for x in range(0, 160, 10):
        g.rect(x, top - 6, x + 5, top - 1, "g")
    for x0 in (18, 78, 128):
        g.rect(x0, top - 20, x0 + 15, 63, "g")
        for x in range(x0, x0 + 16, 5):
            g.rect(x, top - 24, x + 2, top - 21, "g")
        g.rect(x0 + 7, top - 12, x0 + 8, top - 6, "e")
    for x in range(6, 160, 20):
        g.rect(x, top + 8, x, top + 13, "h")
    # lit top edges
    for y in range(g.h - 1):
        for x in range(g.w):
            if g.get(x, y) == "." and g.get(x, y + 1) == "g":
                g.set(x, y + 1, "a")
    return g


def cloud(w, h, seed):
    g = Grid(w, h)
    rnd = random.Random(seed)
    cx = w // 2
    for y in range(h - 1):
        half = int((w // 2 - 1) * min(1.0, (y + 2) / (h * 0.6)))
        jitter = rnd.randrange(3)
        for x in range(cx - half + jitter, cx + half - jitter):
            g.set(x, y, "C" if y < h // 2 else "D")
    g.rect(1, h - 2, w - 2, h - 2, "E")
    return g


def emit(out, name, g, palette, pivot=None):
    head = f"sprite {name} {g.w} {g.h} palette {palette}"
    if pivot:
        head += f" pivot {pivot[0]} {pivot[1]}"
    out.append(head)
    out.extend(g.rows())
    out.append("end")
    out.append("")


def main(path):
    out = ["# Tazu - the castle look: masonry tiles, wall walk, wooden ledges, iron spikes,",
           "# the moat, hall decorations and the far towers. Written by",
           "# tools/art/make_castle_sprites.py; tile names carry the .castle suffix.", ""]
    out.append(PALETTE)
    T = (0, 16)
    tiles = {
        "tile.stone": wall_tile(), "tile.stone_top": stone_top(),
        "tile.grass_top": floor_top(), "tile.grass_top_left": floor_top("left"),
        "tile.grass_top_right": floor_top("right"),
        "tile.dirt": fill_tile(), "tile.dirt_left": fill_tile("left"), "tile.dirt_right": fill_tile("right"),
        "tile.brick": brick_tile(),
        "tile.oneway": plank(), "tile.oneway_left": plank("left"), "tile.oneway_right": plank("right"),
        "tile.spikes": spikes(), "tile.water_top": water(True), "tile.water": water(False),
    }
    out.append("# terrain (16x16, pivot bottom-left)")
    for name, g in tiles.items():
        emit(out, name + ".castle", g, "castle", T)
    out.append("# decorations: placed as tiles that do not collide; the wall_ ones stand on the hall's far wall")
    wall = back_wall()
    decos = {"torch": torch(), "banner": banner(), "window": window(), "chain": chain()}
    emit(out, "deco.wall.castle", wall, "castle", T)
    for name, g in decos.items():
        emit(out, f"deco.{name}.castle", g, "castle", T)
        emit(out, f"deco.wall_{name}.castle", wall.over(g), "castle", T)
    emit(out, "deco.merlon.castle", merlon(), "castle", T)
    emit(out, "deco.wall_oneway.castle", wall.over(plank()), "castle", T)
    out.append("# the drawbridge boards that ride the moving platforms")
    emit(out, "platform.moving.castle", drawbridge(), "castle", (0, 10))
    out.append("# backdrop: far towers, near walls, dusky clouds")
    emit(out, "bg.mountains.castle", far_towers(), "castlebg", (0, 80))
    emit(out, "bg.hills.castle", near_walls(), "castlebg", (0, 64))
    emit(out, "bg.cloud.0.castle", cloud(32, 12, 13), "castlebg", (0, 0))
    emit(out, "bg.cloud.1.castle", cloud(24, 10, 14), "castlebg", (0, 0))
    with open(path, "w") as f:
        f.write("\n".join(out).rstrip("\n") + "\n")
    print(f"wrote {path}")


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "../../assets/sprites/castle.txt"))

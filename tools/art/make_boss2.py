#!/usr/bin/env python3
"""Writes assets/sprites/boss2.txt: the final boss (the shadow king) and his attacks.

The figure is drawn from a few shapes (cloak, pauldrons, helm, crown, staff) so
both idle frames stay in register; the moods are recolours of those frames.
Faces LEFT (toward a player coming in from the left)."""
import os

W, H = 40, 40
PALETTE = [
    ("o", "#1a1024"), ("K", "#2e1650"), ("k", "#4e2680"), ("j", "#7a46b4"), ("J", "#a57ad8"),
    ("A", "#343850"), ("a", "#5f6484"), ("W", "#a4aac6"), ("F", "#0c0612"), ("E", "#ff3b3b"),
    ("e", "#ffb0a0"), ("Y", "#ffd23f"), ("y", "#e8941e"), ("S", "#8a5a32"), ("s", "#4e321c"),
    ("G", "#45cdef"), ("g", "#d8fbff"), ("R", "#9c1f36"), ("r", "#e23b3b"),
]


def canvas():
    return [["." for _ in range(W)] for _ in range(H)]


def put(c, x, y, ch):
    if 0 <= x < W and 0 <= y < H:
        c[y][x] = ch


def rect(c, x0, y0, x1, y1, ch):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            put(c, x, y, ch)


def ellipse(c, cx, cy, rx, ry, ch):
    for y in range(H):
        for x in range(W):
            if ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0:
                put(c, x, y, ch)


def outline(c):
    """A dark outline around every drawn pixel (4-neighbours)."""
    out = [row[:] for row in c]
    for y in range(H):
        for x in range(W):
            if c[y][x] != ".":
                continue
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                nx, ny = x + dx, y + dy
                if 0 <= nx < W and 0 <= ny < H and c[ny][nx] not in ".o":
                    out[y][x] = "o"
                    break
    return out


def king(frame):
    c = canvas()
    sway = frame  # the cloak's hem and the gem breathe between frames
    # cloak: a trapezoid from the shoulders to the floor, lit on its left edge
    for y in range(14, 40):
        k = (y - 14) / 25
        x0 = int(round(13 - 9 * k)) - (sway if y > 34 else 0)
        x1 = int(round(27 + 8 * k)) + (sway if y > 34 else 0)
        for x in range(x0, x1 + 1):
            shade = "k" if x < x0 + 3 else ("K" if x > x1 - 5 else "j" if (x + y) % 9 == 0 else "k")
            put(c, x, y, shade)
    # ragged hem
    for x in range(2, 39, 3):
        put(c, x + sway, 39, ".")
    # inner robe and the belt
    rect(c, 16, 24, 24, 39, "K")
    for y in range(26, 40, 2):
        put(c, 20, y, "R")
    rect(c, 15, 24, 25, 25, "y")
    rect(c, 19, 24, 21, 25, "Y")
    # breastplate
    rect(c, 15, 15, 25, 23, "a")
    rect(c, 15, 15, 16, 23, "W")
    rect(c, 24, 15, 25, 23, "A")
    ellipse(c, 20, 19, 1.6, 1.6, "R")
    put(c, 19, 18, "r")
    # pauldrons
    ellipse(c, 12, 15.5, 4.6, 2.8, "a")
    ellipse(c, 28, 15.5, 4.6, 2.8, "A")
    for x in range(9, 15):
        put(c, x, 14, "W")
    for x in range(8, 17, 2):
        put(c, x, 17, "y")
    for x in range(24, 33, 2):
        put(c, x, 17, "y")
    # helm and the dark visor with its eyes (looking left)
    rect(c, 15, 6, 25, 14, "A")
    rect(c, 15, 6, 16, 14, "a")
    rect(c, 16, 9, 24, 13, "F")
    for x in (17, 18, 21, 22):
        put(c, x, 11, "E")
    put(c, 17, 10, "e")
    put(c, 21, 10, "e")
    rect(c, 19, 13, 20, 14, "A")
    # crown with four points
    rect(c, 14, 4, 26, 5, "y")
    rect(c, 14, 4, 26, 4, "Y")
    for x in (14, 18, 22, 26):
        put(c, x, 3, "Y")
        put(c, x, 2, "Y")
    for x in (16, 20, 24):
        put(c, x, 3, "y")
    put(c, 20, 4, "r")
    # the staff in the left hand, a gem at its head
    rect(c, 5, 8, 6, 39, "S")
    rect(c, 6, 8, 6, 39, "s")
    ellipse(c, 5.5, 5, 2.6 + 0.3 * frame, 2.6 + 0.3 * frame, "G")
    put(c, 5, 4, "g")
    put(c, 4, 4, "g")
    rect(c, 3, 7, 8, 8, "y")
    # the arm reaching from the pauldron to the staff
    rect(c, 7, 18, 11, 20, "k")
    rect(c, 6, 18, 8, 20, "a")
    return outline(c)


def bolt():
    w, h = 12, 8
    c = [["." for _ in range(w)] for _ in range(h)]
    for y in range(h):
        for x in range(w):
            d = ((x - 4) / 4) ** 2 + ((y - 3.5) / 3.5) ** 2
            if d <= 1:
                c[y][x] = "g" if d < 0.2 else "J" if d < 0.5 else "j"
            elif x > 4 and abs(y - 3.5) < 3.2 - (x - 4) * 0.4:
                c[y][x] = "k" if (x + y) % 2 else "K"
    return c


def wave():
    w, h = 16, 10
    c = [["." for _ in range(w)] for _ in range(h)]
    for y in range(h):
        for x in range(w):
            top = 9 - int(8 * (1 - abs(x - 7.5) / 8) ** 0.7)
            if y >= top:
                c[y][x] = "g" if y == top else "J" if y < top + 2 else "j" if y < 8 else "k"
    return c


def orb():
    w, h = 8, 8
    c = [["." for _ in range(w)] for _ in range(h)]
    for y in range(h):
        for x in range(w):
            d = ((x - 3.5) / 3.6) ** 2 + ((y - 3.5) / 3.6) ** 2
            if d <= 1:
                c[y][x] = "g" if d < 0.15 else "J" if d < 0.45 else "j" if d < 0.75 else "o"
    return c


def sprite(name, rows, pivot):
    w, h = len(rows[0]), len(rows)
    lines = [f"sprite {name} {w} {h} palette boss2 pivot {pivot[0]} {pivot[1]}"]
    lines += ["".join(r) for r in rows]
    lines.append("end")
    return "\n".join(lines)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = os.path.join(here, "../../assets/sprites/boss2.txt")
    parts = ["# Tazu - the final boss (the shadow king) and his attacks. He faces LEFT.",
             "# Drawn by tools/art/make_boss2.py.", "", "palette boss2"]
    parts += [f"{ch} {hx}" for ch, hx in PALETTE]
    parts += ["end", ""]
    parts += [sprite("boss2.idle.0", king(0), (20, 40)), "", sprite("boss2.idle.1", king(1), (20, 40)), ""]
    parts += ["# his moods: tired (can be hurt), casting, rising, slamming, the phase-two rage",
              "recolor boss2.tired boss2.idle.0 E=#6d6f8f e=#a3a5bd G=#3a6a80 g=#8eb8c8 Y=#c0a860",
              "recolor boss2.cast boss2.idle.1 G=#ff6af0 g=#ffffff E=#ffe040 e=#ffffff",
              "recolor boss2.rise boss2.idle.0 k=#5e2e98 j=#9a66d8 E=#ffffff",
              "recolor boss2.slam boss2.idle.1 E=#ffffff e=#ffffff G=#ffffff",
              "recolor boss2.rage boss2.idle.1 K=#5a1030 k=#9c1f36 j=#e23b3b E=#ffffff", ""]
    parts += ["# a dark bolt flying left (flipped when it flies right)", sprite("boss2.bolt", bolt(), (6, 4)), ""]
    parts += ["# the slam's shockwave running along the floor", sprite("boss2.wave", wave(), (8, 10)), ""]
    parts += ["# an orb of the rain", sprite("boss2.orb", orb(), (4, 4)), ""]
    with open(out, "w") as f:
        f.write("\n".join(parts))
    print(f"wrote {out}")


if __name__ == "__main__":
    main()

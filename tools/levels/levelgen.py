"""Builds the game's Tiled maps from ASCII layouts (shared by make_level*.py).

The maps are plain Tiled JSON and can be edited in Tiled afterwards; the
layouts only exist so a level reads well in a diff. Legend:
  G grass top   D dirt   S stone (wall)   s stone top   B brick
  = one-way plank   ^ spikes   . empty
  objects: @ player  c coin  w walker  f flyer  k checkpoint  F finish
           P prince (sweetheart)  p potion  M moving platform start (path in PLATFORMS)
           b bonus block (coins)  O bonus block (potion)  R stone enemy
           d walker that drops coins  L lever platform (path in LEVERS)  T signpost
           g ghost  C candy (the Halloween candy hunt: give build(halloween=...))
           % crumbling ledge (a run of % is one ledge)  Y pendulum blade's pivot (swing in BLADE)
           | timed gate's lowest cell (its clock in GATE)
The love scene is placed from the finish: its zone 11 tiles before it, the
heart's target 1 tile before it; a brick wall closes the level on the right
from the top down to the finish's row.
"""
import json, os, sys

TILES = [  # local id -> (sprite, collision)
    ("tile.grass_top", "solid"), ("tile.dirt", "solid"), ("tile.stone", "solid"), ("tile.oneway", "oneway"),
    ("tile.grass_top_left", "solid"), ("tile.grass_top_right", "solid"), ("tile.brick", "solid"),
    ("tile.spikes", "hazard"), ("tile.stone_top", "solid"), ("tile.oneway_left", "oneway"),
    ("tile.oneway_right", "oneway"), ("tile.dirt_left", "solid"), ("tile.dirt_right", "solid"),
]
CHAR_TILE = {"G": 0, "D": 1, "S": 2, "=": 3, "B": 6, "^": 7, "s": 8}
# Moving platform path: offsets in tiles from its start.
PLATFORMS = {"M": [(0, 0), (7, 0)]}
# Lever platforms: (dx, dy) of the far end, lever offset (dx, dy) from the start.
LEVERS = {"L": ((8, 0), (-2, 0))}

# Monster health by level: a fresh level-1 character's fire spit (4 a hit)
# kills a Level 1 walker in three hits; later levels' monsters take more.
MONSTERS = {"walker": 12, "flyer": 8}

def halloween_objects(obj, halloween):
    """The candy hunt's event and its witch: halloween = {"level": n, "witch":
    (left tile, top tile, right tile, bottom tile, "dx,dy;dx,dy" perches)}."""
    obj("halloween_event", 0, 0, {"Level": ("int", halloween["level"])}, name="HalloweenEvent", point=True)
    if halloween.get("witch"):
        x0, y0, x1, y1, perches = halloween["witch"]
        obj("witch", x0 * 16, y0 * 16, {"Perches": ("string", perches)}, (x1 - x0 + 1) * 16, (y1 - y0 + 1) * 16,
            name="Witch")


# Pendulum blades: length in tiles, degrees either side, seconds a swing, and
# the fraction of a swing each is ahead; `blades` of build() overrides these
# per blade, keyed by the pivot's tile x.
BLADE = {"Length": 4.0, "Angle": 60.0, "Period": 2.4, "Phase": 0.0}
# Timed gates: tiles tall, seconds shut, seconds open, seconds ahead; `gates`
# of build() overrides these per gate, keyed by its tile x.
GATE = {"Height": 3, "Closed": 2.0, "Open": 1.5, "Phase": 0.0}

def typed(values):
    """Map properties from plain numbers: ints stay ints, the rest are floats."""
    return {k: ("int" if isinstance(v, int) else "float", v) for k, v in values.items()}


def build(layout, props, out, width=None, monsters=None, chests=(), arena=None, levers=None, platforms=None,
          extra_tiles=None, halloween=None, blades=None, gates=None, npcs=()):
    """Turns an ASCII layout and the map properties into a Tiled map at `out`.

    monsters: health by monster kind (defaults in MONSTERS). chests: (tile x,
    tile y, type, skill[, coins]) for each chest; type "skill" teaches the skill after a
    rewarded ad, "drop" drops coins after one, "gratis" opens on touch.
    arena: (left tile, top tile, right tile, floor tile, boss id, boss health[,
    kind]) of a boss arena; kind "king" is the final boss (default the ogre).
    levers: overrides of LEVERS. platforms: the moving
    platforms' paths (defaults in PLATFORMS). extra_tiles: more layout
    characters, char -> (sprite, collision[, "fill"]), e.g. decorations that
    do not collide; they join the tileset after TILES. An object's cell beside
    a "fill" tile (left first) takes that tile too, so a wall drawn behind the
    play has no holes where objects stand. halloween: the candy hunt (see
    halloween_objects), needed by a layout with a ghost or candies.
    blades: the blades' swings by the pivot's tile x (defaults in BLADE).
    gates: the timed gates' clocks by tile x (defaults in GATE).
    npcs: (tile x, tile y, properties) of each talking villager (type "npc";
    properties as in obj(), may be empty)."""
    tiles = list(TILES)
    char_tile = dict(CHAR_TILE)
    fills = set()
    for ch, tile in (extra_tiles or {}).items():
        char_tile[ch] = len(tiles)
        tiles.append(tile[:2])
        if tile[2:] == ("fill",):
            fills.add(ch)
    lever_paths = dict(LEVERS, **(levers or {}))
    health = dict(MONSTERS, **(monsters or {}))
    platforms = platforms or PLATFORMS
    rows = [r for r in layout.strip("\n").split("\n")]
    h = len(rows)
    w = width or max(len(r) for r in rows)
    fy = [y for y, r in enumerate(rows) if "F" in r][0]
    # Ground rows (below the finish) run to the right edge: a short one would
    # leave a hole of sky.
    rows = [(r + r[-1] * w if y > fy and r else r).ljust(w, ".")[:w] for y, r in enumerate(rows)]
    # Checkpoints are numbered left to right, after the start (0).
    kxs = sorted(x for r in rows for x, ch in enumerate(r) if ch == "k")
    # A brick wall closes the level on the right, down to the finish's row.
    for y in range(0, fy + 1):
        rows[y] = rows[y][:w - 2] + "BB"
    data = []
    objects = []
    oid = 1
    def obj(kind, x, y, props=None, width=0, height=0, name=None, point=False):
        nonlocal oid
        o = {"id": oid, "name": name or kind, "type": kind, "x": x, "y": y, "width": width, "height": height,
             "rotation": 0, "visible": True}
        if point:
            o["point"] = True
        if props:
            o["properties"] = [{"name": k, "type": t, "value": v} for k, (t, v) in props.items()]
        objects.append(o)
        oid += 1
    if halloween:
        halloween_objects(obj, halloween)
    elif any(ch in r for r in rows for ch in "gC" if ch not in char_tile):
        sys.exit(f"{out}: a ghost or a candy needs build(halloween=...)")
    for y, row in enumerate(rows):
        for x, ch in enumerate(row):
            tid = char_tile.get(ch)
            if tid is None and ch != ".":
                near = [row[i] for i in (x - 1, x + 1) if 0 <= i < w and row[i] in fills]
                if near: tid = char_tile[near[0]]
            # Grass edges where the ground stops.
            if ch == "G":
                left = row[x - 1] if x > 0 else "G"
                right = row[x + 1] if x + 1 < w else "G"
                if left not in "GD" and right in "GD": tid = 4
                elif right not in "GD" and left in "GD": tid = 5
            if ch == "=":
                left = row[x - 1] if x > 0 else "."
                right = row[x + 1] if x + 1 < w else "."
                if left != "=": tid = 9
                elif right != "=": tid = 10
            data.append(0 if tid is None else tid + 1)
            px, py = x * 16 + 8, y * 16 + 16  # bottom centre of the cell
            if ch == "@": obj("player", px, py, point=True)
            elif ch == "c": obj("coin", px, py - 8, {"PointsToAdd": ("int", 10)}, point=True)
            elif ch == "w": obj("walker", px, py, {"WalkSpeed": ("float", 1.6), "Health": ("int", health["walker"]), "Exp": ("float", 40)}, point=True)
            elif ch == "f": obj("flyer", px, py - 8, {"Range": ("float", 3), "Health": ("int", health["flyer"]), "Exp": ("float", 8)}, point=True)
            elif ch == "k": obj("checkpoint", px, py, {"Facing": ("string", "right"), "Order": ("int", kxs.index(x) + 1)}, point=True)
            elif ch == "p": obj("potion", px, py - 6, {"Amount": ("float", 0.25)}, point=True)
            elif ch == "F": obj("finish", px - 8, py - 48, None, 16, 48)
            elif ch == "P": obj("prince", px, py, point=True)
            elif ch in "bO":
                bprops = {"Item": ("string", "coin" if ch == "b" else "potion"), "Hits": ("int", 3 if ch == "b" else 1)}
                obj("bonus_block", px, py, bprops, name=f"Block{x}", point=True)
            elif ch == "R": obj("stone_enemy", px, py, {"Health": ("int", health.get("stone", 30)), "Exp": ("float", 60),
                                                         "SpikeHeight": ("float", 7), "Interval": ("float", 2.5)}, point=True)
            elif ch == "d": obj("walker", px, py, {"WalkSpeed": ("float", 1.6), "Health": ("int", health["walker"]), "Exp": ("float", 40),
                                                    "Drops": ("int", 3)}, point=True)
            elif ch == "T": obj("sign", px, py, point=True)
            elif ch == "g" and ch not in char_tile: obj("ghost", px, py, {"Leash": ("float", 4)}, point=True)
            elif ch == "C" and ch not in char_tile: obj("candy", px, py, point=True)
            elif ch == "%" and (x == 0 or row[x - 1] != "%"):
                run = len(row[x:]) - len(row[x:].lstrip("%"))
                obj("crumble_platform", px, py, {"Width": ("int", run)}, name=f"Crumble{x}", point=True)
            elif ch == "Y":
                swing = dict(BLADE, **(blades or {}).get(x, {}))
                obj("blade", px, py - 8, typed(swing), name=f"Blade{x}", point=True)
            elif ch == "|":
                clock = dict(GATE, **(gates or {}).get(x, {}))
                obj("timed_gate", px, py, typed(clock), name=f"Gate{x}", point=True)
            elif ch in lever_paths:
                (ex, ey), (lx, ly) = lever_paths[ch]
                obj("lever_platform", px, py - 8, {"Path": ("string", f"{ex},{ey}"), "Speed": ("float", 2.5),
                                                   "LeverDx": ("float", lx), "LeverDy": ("float", ly)},
                    name=f"LeverPlatform{x}", point=True)

            elif ch in platforms:
                path = ";".join(f"{dx},{dy}" for dx, dy in platforms[ch])
                obj("moving_platform", px, py - 8, {"Path": ("string", path), "Speed": ("float", 2.0)}, point=True)
    for chest in chests:
        cx, cy, kind, skill = chest[:4]
        cprops = {"Type": ("string", kind)}
        if skill:
            cprops["Skill"] = ("string", skill)
        if len(chest) > 4:
            cprops["Coins"] = ("int", chest[4])
        obj("chest", cx * 16 + 8, cy * 16 + 16, cprops, name=f"Chest{cx}", point=True)
    # The love scene: a zone that starts it, the heart's target beside the
    # sweetheart, and the finish at the sweetheart.
    fx = rows[fy].index("F")
    obj("lovezone", (fx - 11) * 16, (fy - 7) * 16, None, 16, 16 * 8)
    obj("hearttarget", (fx - 1) * 16, fy * 16, point=True)
    if arena:
        ax0, ay0, ax1, ay1, boss_id, boss_health = arena[:6]
        aprops = {"BossId": ("int", boss_id), "Health": ("int", boss_health)}
        if len(arena) > 6:
            aprops["Kind"] = ("string", arena[6])
        obj("boss_arena", ax0 * 16, ay0 * 16, aprops, (ax1 - ax0 + 1) * 16, (ay1 - ay0 + 1) * 16, name=f"Arena{boss_id}")
    # The first checkpoint is the level start.
    sx = [o for o in objects if o["type"] == "player"][0]
    obj("checkpoint", sx["x"], sx["y"], {"Facing": ("string", "right"), "Order": ("int", 0)}, name="start", point=True)
    for i, (nx, ny, nprops) in enumerate(npcs):
        obj("npc", nx * 16 + 8, ny * 16 + 16, nprops or None, name=f"Npc{i}", point=True)
    tileset = {
        "firstgid": 1, "name": "meadow", "tilewidth": 16, "tileheight": 16, "tilecount": len(tiles), "columns": 0,
        "tiles": [{"id": i, "properties": [{"name": "sprite", "type": "string", "value": s},
                                             {"name": "collision", "type": "string", "value": c}]}
                  for i, (s, c) in enumerate(tiles)],
    }
    m = {
        "type": "map", "version": "1.10", "tiledversion": "1.10.2", "orientation": "orthogonal",
        "renderorder": "right-down", "infinite": False, "width": w, "height": h, "tilewidth": 16, "tileheight": 16,
        "nextlayerid": 3, "nextobjectid": oid,
        "properties": [{"name": k, "type": t, "value": v} for k, (t, v) in props.items()],
        "tilesets": [tileset],
        "layers": [
            {"id": 1, "name": "ground", "type": "tilelayer", "width": w, "height": h, "x": 0, "y": 0,
             "opacity": 1, "visible": True, "data": data},
            {"id": 2, "name": "objects", "type": "objectgroup", "draworder": "topdown", "x": 0, "y": 0,
             "opacity": 1, "visible": True, "objects": objects},
        ],
    }
    with open(out, "w") as f:
        json.dump(m, f, indent=1)
    print(f"wrote {out}: {w}x{h}, {len(objects)} objects")


def level_path(name):
    here = os.path.dirname(os.path.abspath(__file__))
    return os.path.join(here, "../../assets/levels", name)

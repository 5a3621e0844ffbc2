#!/usr/bin/env python3
"""Writes assets/levels/level10.tmj, the first castle level, from the ASCII layout below.

The castle gate at dusk: a drawbridge board rides over the first moat; at the
gatehouse the way runs on through the passage or up a ledge onto the wall
walk, where a walker guards a free chest. A lever sends the second board
over the inner moat under a flyer; in the courtyard a stone enemy and a
coin-dropper wait, and a trapdoor in the floor hides a cellar with the
second free chest."""
import sys

from castle import CASTLE_TILES
from levelgen import build, level_path

LAYOUT = r"""
................................................................................................................
................................................................................................................
................................................................................................................
................................................................................................##############..
................................................................................................##############..
............................................c.c.c...............................................##o####o####o#..
........................................m.m.m.m.m.w.m.m.m.......................................##############..
........................................sssssssssssssssss.......................................####n#####n###..
..........................c.c.c.........SSSSSSSSSSSSSSSSS.......................................##############..
....................................====########n########......................c.c.c............#i####i####i##..
........................................####i#######i####.......................................##############..
...@.I.T.......I....M...................#######w#########...L...f.........k.........R.S..p.d....S#########FP##..
GGGGGGGGGGGGGGGGGGGG.............GGGGGGGGGGGGGGGGGGGGGGGGGGG............GGGGGGGG==GGGGGGGGGGGGGGGGGGGGGGGGGGGGGG
DDDDDDDDDDDDDDDDDDDD~~~~~~~~~~~~~DDDDDDDDDDDDDDDDDDDDDDDDDDD~~~~~~~~~~~~DDDDD#i########DDDDDDDDDDDDDDDDDDDDDDDDD
DDDDDDDDDDDDDDDDDDDDxxxxxxxxxxxxxDDDDDDDDDDDDDDDDDDDDDDDDDDDxxxxxxxxxxxxDDDDD##########DDDDDDDDDDDDDDDDDDDDDDDDD
DDDDDDDDDDDDDDDDDDDDxxxxxxxxxxxxxDDDDDDDDDDDDDDDDDDDDDDDDDDDxxxxxxxxxxxxDDDDDSSSSSSSSSSDDDDDDDDDDDDDDDDDDDDDDDDD
DDDDDDDDDDDDDDDDDDDDxxxxxxxxxxxxxDDDDDDDDDDDDDDDDDDDDDDDDDDDxxxxxxxxxxxxDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDD
"""

PROPS = {
    # No next scene: the catalogue leads on to Level 11.
    "sceneActual": ("string", "Level 10"),
    "mobsRequeridos": ("int", 4), "cofresRequeridos": ("int", 2),
    "expSeed": ("int", 100), "expLength": ("int", 11), "vidaEscena": ("int", 20),
    "lapsoTiempo": ("string", "0,90,150"), "backdrop": ("string", "castle"),
}

if __name__ == "__main__":
    build(LAYOUT, PROPS, sys.argv[1] if len(sys.argv) > 1 else level_path("level10.tmj"),
          monsters={"walker": 60, "flyer": 30, "stone": 50},
          chests=[(55, 6, "gratis", None), (84, 14, "gratis", None), (76, 11, "drop", None)],
          platforms={"M": [(0, 0), (8, 0)]}, extra_tiles=CASTLE_TILES)

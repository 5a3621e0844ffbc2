#!/usr/bin/env python3
"""Writes assets/levels/level14.tmj, the fourth castle level, from the ASCII layout below.

The battlements: stretches of the outer wall with long open gaps between them,
crossed on drawbridge boards (one waits for its lever) while flyers wait at
each landing; a walker is penned between two steps by a free chest, a
watchtower's roof hides the second one, and a stone enemy guards the last
stretch before the finish."""
import sys

from castle import CASTLE_TILES
from levelgen import build, level_path

LAYOUT = r"""
..........................................................................................................................
..........................................................................................................................
..........................................................................................................................
..........................................................................................................................
..........................................................................................................................
.........................................................................c.c..............................................
........................................................................m..m..............................................
........................................................................ssss..............................................
....................c.c.c............................c.c.c..............SSSS..........c.c.c...............................
....................................................................====SSSS..............................................
........I.....................I.................................I.......SSSS........................I.........I...........
m.m@m.T.m.m.m.M.............m.m.f.S.m.mwm.m.S.m.L..f........m.k.m.m.m.m.SSSSm.m.mL..............mpmRm.mfm.m.m.m.m.m.FPm...
ssssssssssssss.............sssssssssssssssssssss............sssssssssssssssssssss..............sssssssssssssssssssssssssss
SSSSSSSSSSSSSS.............SSSSSSSSSSSSSSSSSSSSS............SSSSSSSSSSSSSSSSSSSSS..............SSSSSSSSSSSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSS.............SSSSSSSSSSSSSSSSSSSSS............SSSSSSSSSSSSSSSSSSSSS..............SSSSSSSSSSSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSS.............SSSSSSSSSSSSSSSSSSSSS............SSSSSSSSSSSSSSSSSSSSS..............SSSSSSSSSSSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSS.............SSSSSSSSSSSSSSSSSSSSS............SSSSSSSSSSSSSSSSSSSSS..............SSSSSSSSSSSSSSSSSSSSSSSSSSS
"""

PROPS = {
    # No next scene: the catalogue leads on to Level 15.
    "sceneActual": ("string", "Level 14"),
    "mobsRequeridos": ("int", 5), "cofresRequeridos": ("int", 2),
    "expSeed": ("int", 100), "expLength": ("int", 11), "vidaEscena": ("int", 20),
    "lapsoTiempo": ("string", "0,100,160"), "backdrop": ("string", "castle"),
}

if __name__ == "__main__":
    build(LAYOUT, PROPS, sys.argv[1] if len(sys.argv) > 1 else level_path("level14.tmj"),
          monsters={"walker": 70, "flyer": 36, "stone": 64},
          chests=[(42, 11, "gratis", None), (74, 6, "gratis", None), (64, 11, "drop", None)],
          platforms={"M": [(0, 0), (8, 0)]}, extra_tiles=CASTLE_TILES)

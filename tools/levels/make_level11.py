#!/usr/bin/env python3
"""Writes assets/levels/level11.tmj, the second castle level, from the ASCII layout below.

The towers: inside the first tower a column of planks climbs past three
flyers (a gap in the tower's left wall hides a chest in a niche off the way
up); from the top the curtain wall's walk runs past a walker to a free chest,
and a narrow chimney against the second tower is climbed wall to wall up to
its roof, where a stone enemy stands before the finish."""
import sys

from castle import CASTLE_TILES
from levelgen import build, level_path

LAYOUT = r"""
..............................................................................
............................................................################..
............................................................################..
............................................................##o#####o#####o#..
............................................................################..
............................................................#####n#####n####..
............................................................################..
....................................................m.m.R.m.m.m.m.m.m.mFP.m...
...............................................s###sssssssssssssssssssssssssss
...............................................S###SSSSSSSSSSSSSSSSSSSSSSSSSSS
...S####################.......................S#c#SSSSSSSSSSSSSSSSSSSSSSSSSSS
...S####################.......................S###SSSSSSSSSSSSSSSSSSSSSSSSSSS
...S####i#########i#####.......................Sc##SSSSSSSSSSSSSSSSSSSSSSSSSSS
...S####################.......................S###SSSSSSSSSSSSSSSSSSSSSSSSSSS
...S####################.......................S###SSSSSSSSSSSSSSSSSSSSSSSSSSS
...S####################.......................S###SSSSSSSSSSSSSSSSSSSSSSSSSSS
...S####o#########o#####....c.c.c..............S###SSSSSSSSSSSSSSSSSSSSSSSSSSS
...S####################........................###SSSSSSSSSSSSSSSSSSSSSSSSSSS
...S####################..m.m.k.m.m.w.m.p.m.m...###SSSSSSSSSSSSSSSSSSSSSSSSSSS
...S########------------sssssssssssssssssssssssssssSSSSSSSSSSSSSSSSSSSSSSSSSSS
...S####i#########i#####SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
...S####################SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
...S#########------#####SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
...S####################SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
...S####o#########of####SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
...S######------########SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
...S####################SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
...S###############f####SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
...S####i####------#####SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
########################SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
#############c#c########SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
SSSS------------########SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
...S####o#########o#####SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
...S###############f####SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
...S#########------#####SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
...S####################SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
...S####i#########i#####SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
...S######------########SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
...S####################SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
...S##T#@###############SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
sssssssssssssssss^^^^^^^ssssssssssssssssssssssssssssssssssssssssssssssssssssss
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
"""

PROPS = {
    # No next scene: the catalogue leads on to Level 12.
    "sceneActual": ("string", "Level 11"),
    "mobsRequeridos": ("int", 4), "cofresRequeridos": ("int", 2),
    "expSeed": ("int", 100), "expLength": ("int", 11), "vidaEscena": ("int", 20),
    "lapsoTiempo": ("string", "0,90,150"), "backdrop": ("string", "castle"),
}

if __name__ == "__main__":
    build(LAYOUT, PROPS, sys.argv[1] if len(sys.argv) > 1 else level_path("level11.tmj"),
          monsters={"walker": 64, "flyer": 32, "stone": 56},
          chests=[(1, 30, "gratis", None), (45, 18, "gratis", None), (66, 7, "drop", None)],
          extra_tiles=CASTLE_TILES)

#!/usr/bin/env python3
"""Writes assets/levels/level17.tmj, the seventeenth level, from the ASCII layout below.

The approach to the throne room, the castle's longest gauntlet, with a
checkpoint before each part: a courtyard of walkers; a field of stone
enemies over narrow spike pits; a bridge of crumbling ledges over the moat,
flyers overhead, taken without stopping; a gallery of three pendulum blades;
a lever lift up the tower to a battlement of walkers and a flyer; and a
shelf over the last spike pit to the doors, past a stone enemy and through
a timed portcullis. Three free chests, one in each half and one on the
battlement, are all needed."""
import sys

from castle import CASTLE_TILES
from levelgen import build, level_path

LAYOUT = r"""
.....................................................................................................................BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB............................................................................................
.....................................................................................................................BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB............................................................................................
.....................................................................................................................BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB............................................................................................
.....................................................................................................................BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB............................................................................................
.....................................................................................................................BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB............................f...............................................................
.....................................................................................................................BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB............................................................................................
.....................................................................................................................BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB............................................................................................
.....................................................................................................................BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB.............m..m..m..m.dm..m..mw.m..m......................................................
.....................................................................................................................BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB............ssssssssssssssssssssssssss......................................................
.....................................................................................................................BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB............SSSSSSSSSSSSSSSSSSSSSSSSSS......................................................
.....................................................................................................................BBBBBYBBBBBBBBBYBBBBBBBBBYBBBBB............SSSSSSSSSSSSSSSSSSSSSSSSSS......................................................
.....................................................................................................................###############################............SSSSSSSSSSSSSSSSSSSSSSSSSS......................................................
........................................................................................f..............f.............###############################............SSSSSSSSSSSSSSSSSSSSSSSSSS.....................f................................
..........c.c.....b...................c.........c.........c........c..............c.........c........................##i#######i#########i########i#............SSSSSSSSSSSSSSSSSSSSSSSSSS......................................................
.....................................................................................................................###############################............SSSSSSSSSSSSSSSSSSSSSSSSSS............M.........................................
......................................................................................%%%............................####################f##########.........U..SSSSSSSSSSSSSSSSSSSSSSSSSS......................................................
...@..T..I....w.......d..I.....k...........R.........R.........R........k........%%%.......%%%.......%%%..%%%....k...###############################....k.......SSSSSSSSSSSSSSSSSSSSSSSSSS.......k........................N.|.R.....N.p..N..FP..
ssssssssssssssssssssssssssssssssssssss^^ssssssss^^ssssssss^^sssssss^^sssss..%%%.................%%%...........ssssssssssssssssssssssssssssssssssssssssssssssssssSSSSSSSSSSSSSSSSSSSSSSSSSSssssssssssss^^^^^^^^^^^^^^^^^sssssssssssssssssssssssss
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS....................................SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS....................................SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS....................................SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS....................................SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
"""

PROPS = {
    # No next scene: the catalogue leads on to Level 18.
    "sceneActual": ("string", "Level 17"),
    "mobsRequeridos": ("int", 6), "cofresRequeridos": ("int", 3),
    "expSeed": ("int", 100), "expLength": ("int", 16), "vidaEscena": ("int", 20),
    "lapsoTiempo": ("string", "0,150,240"), "backdrop": ("string", "castle"),
}

# The last shelf crosses the whole pit.
PLATFORMS = {"M": [(0, 0), (13, 0)]}
# The tower lift; its lever stands on it.
LEVERS = {"U": ((0, 8), (1, 0.1))}
# The gallery's pendulums: the middle one swings against the other two.
BLADES = {x: {"Length": 5.2, "Angle": 55, "Period": 3.2, "Phase": phase, "Damage": 80}
          for x, phase in ((122, 0.0), (132, 0.5), (142, 0.25))}
# A portcullis before the doors, the stone enemy's spikes falling on whoever waits.
GATES = {220: {"Height": 4, "Closed": 2.5, "Open": 1.5}}

if __name__ == "__main__":
    build(LAYOUT, PROPS, sys.argv[1] if len(sys.argv) > 1 else level_path("level17.tmj"),
          monsters={"walker": 110, "flyer": 55, "stone": 80},
          chests=[(28, 16, "gratis", None), (183, 7, "gratis", None), (219, 16, "gratis", None),
                  (226, 16, "drop", None)],
          platforms=PLATFORMS, levers=LEVERS, extra_tiles=CASTLE_TILES, blades=BLADES, gates=GATES)

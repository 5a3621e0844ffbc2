#!/usr/bin/env python3
"""Writes assets/levels/level15.tmj, the fifteenth level, from the ASCII layout below.

The castle's clock library: shelves that move over a floor of spikes, with a
crumbling ledge between two of them, so the player waits on one shelf for the
next to come round and crosses the crumbling one in one hop; flyers guard
the shelves. Then the great clock's hall, three pendulum blades swinging out
of step, and a gate that opens on the clock's beat; then two lever lifts,
across a spike pit and up to the gallery, and a stone enemy, a flyer and a
walker before the doors. A bonus block at the start is the step up to a
hidden alcove with a chest."""
import sys

from castle import CASTLE_TILES
from levelgen import build, level_path

LAYOUT = r"""
....................................................................BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB.............................................................
....................................................................BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB.............................................................
....................................................................BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB.............................................................
....................................................................BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB........................................f....................
....................................................................BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB...................................c.c.............c.c.......
....................................................................BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB.............................................................
........................SSSSS.......................................BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB......................I.k.N.....R.N......I.p...w.N....I.FP...
............................S.......................................BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB....................sssssssssssssssssssssssssssssssssssssssss
............................S.......................................BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB....................SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
............................S.......................................BBBBBYBBBBBBBBBYBBBBBBBBBYBBBBB....................SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
.........................sssS.............c......f..................###############################....................SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
...................................................K................#######o####n####o####n########....................SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
..........c.c.c........O................f%%%........................##i#######i#########i########i#....................SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
..............................M.....................................###############################....................SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
....................ss..............................................###############################...L.............U..SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
...@..T.I......I.w..SS......................................I...k.I.##############################w.|..................SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
ssssssssssssssssssssSSssssssss^^^^^^^^^^^^^^^^^^^^^^^^^^^sssssssssssssssssssssssssssssssssssssssssssss^^^^^^^^^^^ssssssSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
"""

PROPS = {
    # No next scene: the catalogue leads on to Level 16.
    "sceneActual": ("string", "Level 15"),
    "mobsRequeridos": ("int", 4), "cofresRequeridos": ("int", 2),
    "expSeed": ("int", 100), "expLength": ("int", 16), "vidaEscena": ("int", 20),
    "lapsoTiempo": ("string", "0,110,170"), "backdrop": ("string", "castle"),
}

# The shelves, one each side of the crumbling ledge, swing in opposition: the
# first is at its far end when the second is at its near end.
PLATFORMS = {"M": [(0, 0), (7, 0)], "K": [(0, 0), (-7, 0)]}
# The lifts: across the pit, and up the gallery's wall; each one's lever stands
# on it: step on and pull it to ride.
LEVERS = {"L": ((8, 0), (1, 0.1)), "U": ((0, 8), (1, 0.1))}
# The pendulums swing a quarter of a swing apart.
BLADES = {x: {"Length": 5.2, "Angle": 55, "Period": 3.2, "Phase": i * 0.25, "Damage": 80}
          for i, x in enumerate((73, 83, 93))}
# The hall's way out opens on the clock's beat, for a little over a second.
GATES = {100: {"Height": 4, "Closed": 2.0, "Open": 1.2}}

if __name__ == "__main__":
    build(LAYOUT, PROPS, sys.argv[1] if len(sys.argv) > 1 else level_path("level15.tmj"),
          monsters={"walker": 96, "flyer": 48, "stone": 72},
          chests=[(26, 9, "gratis", None), (127, 6, "gratis", None), (136, 6, "drop", None)],
          platforms=PLATFORMS, levers=LEVERS, extra_tiles=CASTLE_TILES, blades=BLADES, gates=GATES)

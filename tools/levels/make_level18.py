#!/usr/bin/env python3
"""Writes assets/levels/level18.tmj, the last level and the final boss, from the ASCII layout below.

The castle keep: a short run over two spike pits and past the keep's guards
(a stone sentry, a flyer, walkers) to the throne hall. Its doors close behind
the player and the shadow king fights in two phases: bolts along the floor and
a slam whose shockwaves run both ways; at half health he roars and adds a rain
of orbs, faster. He can be hurt only while he rests after an attack. Beyond the
hall the sweetheart waits, and the ending follows the end panel."""
import sys

from levelgen import build, level_path

LAYOUT = r"""
........................................................................................................................
........................................................................................................................
...........................................................SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS.............................
...........................................................SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS.............................
...........................................................SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS.............................
........................................................................................................................
..........................................b.............................................................................
........................................................................................................................
............................c.c...................................c...c...c...c...c.....................................
........................................=====...........................................................................
.........................=======.....f..................................................................................
..................cc...cc..........................................................................c.c.c.c..............
...@..T......w............................R...d...w...k..p......................................p...............FP......
ssssssssssssssssssss...sssssssssss..ssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssss
SSSSSSSSSSSSSSSSSSSS...SSSSSSSSSSS..SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSSSSSS^^^SSSSSSSSSSS^^SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
"""

PROPS = {
    "sceneActual": ("string", "Level 18"),
    "mobsRequeridos": ("int", 2), "cofresRequeridos": ("int", 2),
    "expSeed": ("int", 100), "expLength": ("int", 20), "vidaEscena": ("int", 24),
    "lapsoTiempo": ("string", "0,150,240"), "backdrop": ("string", "castle"),
}

if __name__ == "__main__":
    build(LAYOUT, PROPS, sys.argv[1] if len(sys.argv) > 1 else level_path("level18.tmj"),
          monsters={"walker": 45, "flyer": 30, "stone": 60},
          chests=[(28, 9, "gratis", None), (48, 12, "gratis", None), (58, 12, "skill", "dash")],
          arena=(60, 5, 89, 12, 2, 2700, "king"))

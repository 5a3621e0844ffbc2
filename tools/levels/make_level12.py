#!/usr/bin/env python3
"""Writes assets/levels/level12.tmj, the twelfth level, from the ASCII layout below.

The graveyard at night, a Halloween level: walkers shamble between the
tombstones and bats flit over the spike pits while the witch, woken halfway,
follows the player from perch to perch with slow shots. Candies lie about
the graves, one up on a plank; the ghost keeping them floats near the end,
and catching it with a candy in hand saves the night's haul."""
import sys

from levelgen import build, level_path
from night import NIGHT_TILES

LAYOUT = r"""
..............................................................................................................................................
..............................................................................................................................................
..............................................................................................................................................
..............................................................................................................................................
..............................................................................................................................................
..............................................................................................................................................
..............................................................................................................................................
............................................................................................C.................................................
..........................C.......c.c.c.......................................................................................................
........................................................................................sssssssss.............................................
........................======................c.c.c.....................................SSSSSSSSS...............................................
...............y.................................y................f...................y.SSSSSSSSS..............y..........f.............y......
...@...t..x......t...w...t..o.....t...i.i.i....kt...w..C...t..o...x...t.....t..i.i.....SSSSSSSSSSS..t.w.....o..k...C..t...g.....o...t....FP......
GGGGGGGGGGGGGGGGGG..GGGGGGGGGGGGGGGGGGGGGGG...GGGGGGGGGGGGGGGGGGGGGGGGGG...GGGGGGGGGGGSSSSSSSSSSSGGGGGGGGG...GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG
DDDDDDDDDDDDDDDDDD..DDDDDDDDDDDDDDDDDDDDDDD...DDDDDDDDDDDDDDDDDDDDDDDDDD...DDDDDDDDDDDSSSSSSSSSSSDDDDDDDDD...DDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDD
DDDDDDDDDDDDDDDDDD^^DDDDDDDDDDDDDDDDDDDDDDD^^^DDDDDDDDDDDDDDDDDDDDDDDDDD^^^DDDDDDDDDDDSSSSSSSSSSSDDDDDDDDD^^^DDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDD
DDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDD
"""

PROPS = {
    # No next scene: the catalogue leads on to Level 13.
    "sceneActual": ("string", "Level 12"),
    "mobsRequeridos": ("int", 4), "cofresRequeridos": ("int", 2),
    "expSeed": ("int", 100), "expLength": ("int", 11), "vidaEscena": ("int", 20),
    "lapsoTiempo": ("string", "0,100,160"), "backdrop": ("string", "night"),
}

# The witch wakes as the player passes the first checkpoint's graves and
# follows along the second half from perch to perch.
HALLOWEEN = {"level": 12, "witch": (50, 8, 52, 12, "6,0;14,-1;24,0;36,-1;48,0;60,-1;72,0")}

if __name__ == "__main__":
    build(LAYOUT, PROPS, sys.argv[1] if len(sys.argv) > 1 else level_path("level12.tmj"),
          monsters={"walker": 60, "flyer": 30},
          chests=[(36, 12, "gratis", None), (92, 8, "gratis", None), (120, 12, "drop", None)],
          extra_tiles=NIGHT_TILES, halloween=HALLOWEEN)

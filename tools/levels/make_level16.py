#!/usr/bin/env python3
"""Writes assets/levels/level16.tmj, the sixteenth level, from the ASCII layout below.

The castle yard at night, the second Halloween level of the castle world:
spiked moats crossed on planks, a rampart held by a walker, and two stone
enemies dropping spikes, while the witch, woken at the first checkpoint,
shadows the player to the end with her slow shots. Five candies hang over
the moats and on the rampart; the ghost haunts the last graves before the
finish, and catching it with a candy saves them."""
import sys

from levelgen import build, level_path
from night import NIGHT_TILES

LAYOUT = r"""
........................................................................................................................................................
........................................................................................................................................................
........................................................................................................................................................
........................................................................................................................................................
........................................................................................................................................................
........................................................................................................................................................
........................................................................................................................................................
........................................................................................................................................................
..................................................................C......................c..............................................................
....................c............................................w....c............c.....C..............................................................
..........................C.................................ssssssssssss................===.............................................................
...................===...===...........................f....SSSSSSSSSSSS..........===........==...............................f.........................
...@...t..xC.y...................t.ko....R..tw.......ii..sssSSSSSSSSSSSSsss.o......................kt...x...R.y.w.........tC....o..g..t...y..o...FP.....
GGGGGGGGGGGGGGGGG..............GGGGGGGGGGGGGGGGG...GGGGGGSSSSSSSSSSSSSSSSSSGGGGG.................GGGGGGGGGGGGGGGGGGG...GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG
DDDDDDDDDDDDDDDDD^^^^^^^^^^^^^^DDDDDDDDDDDDDDDDD^^^DDDDDDSSSSSSSSSSSSSSSSSSDDDDD^^^^^^^^^^^^^^^^^DDDDDDDDDDDDDDDDDDD^^^DDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDD
DDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDSSSSSSSSSSSSSSSSSSDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDD
DDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDSSSSSSSSSSSSSSSSSSDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDD
"""

PROPS = {
    # No next scene: the catalogue leads on to Level 17.
    "sceneActual": ("string", "Level 16"),
    "mobsRequeridos": ("int", 5), "cofresRequeridos": ("int", 2),
    "expSeed": ("int", 100), "expLength": ("int", 11), "vidaEscena": ("int", 20),
    "lapsoTiempo": ("string", "0,120,180"), "backdrop": ("string", "night"),
}

# She wakes past the first moat and follows along the whole yard.
HALLOWEEN = {"level": 16, "witch": (36, 8, 38, 12, "8,0;18,-1;30,0;44,-1;58,0;72,-1;86,0;98,-1")}

if __name__ == "__main__":
    build(LAYOUT, PROPS, sys.argv[1] if len(sys.argv) > 1 else level_path("level16.tmj"),
          monsters={"walker": 80, "flyer": 40, "stone": 60},
          chests=[(68, 9, "gratis", None), (103, 12, "gratis", None), (136, 12, "drop", None)],
          extra_tiles=NIGHT_TILES, halloween=HALLOWEEN)

#!/usr/bin/env python3
"""Writes assets/levels/level13.tmj, the third castle level, from the ASCII layout below.

The dungeon: a low torch-lit corridor with a spike notch, stone enemies that
drop spikes from the ceiling, walkers penned between stone steps, a lever
platform over a spike pit under a flyer, and a trapdoor into a cell that hides
a chest."""
import sys

from castle import CASTLE_TILES
from levelgen import build, level_path

LAYOUT = r"""
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
#######h###############h###############h###############h###############h###############h############
#######h###############h###############h###############h###############h###############h############
#######h#######n#######h###############h#######n#######h###############h#######n#######h############
####################################################################################################
###i#######i#######i#######i#######i#######ic#c#c##i#######i#######i#######i#######i#######i########
###########################c#c#c#########################################################c#c########
####################################################################################################
##@##T##############R###S####w####S#####L##############k####f#############R#S##p#d####S#########FP##
ssssssssssss^^^sssssssssssssssssssssssss############ssssssssssssssssss==ssssssssssssssssssssssssssss
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS############SSSSSSSSSSSSSSS#i########SSSSSSSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS^^^^^^^^^^^^SSSSSSSSSSSSSSS##########SSSSSSSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
"""

PROPS = {
    # No next scene: the catalogue leads on to Level 14.
    "sceneActual": ("string", "Level 13"),
    "mobsRequeridos": ("int", 4), "cofresRequeridos": ("int", 2),
    "expSeed": ("int", 100), "expLength": ("int", 11), "vidaEscena": ("int", 20),
    "lapsoTiempo": ("string", "0,100,160"), "backdrop": ("string", "castle"),
}

if __name__ == "__main__":
    build(LAYOUT, PROPS, sys.argv[1] if len(sys.argv) > 1 else level_path("level13.tmj"),
          monsters={"walker": 66, "flyer": 34, "stone": 60},
          chests=[(31, 11, "gratis", None), (74, 14, "gratis", None), (57, 11, "drop", None)],
          extra_tiles=CASTLE_TILES)

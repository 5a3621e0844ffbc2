"""Layout characters of the night look's graveyard decorations (see
levelgen.build's extra_tiles). None of them collide."""

NIGHT_TILES = {
    "t": ("deco.tomb", "none"), "x": ("deco.cross", "none"), "o": ("deco.pumpkin", "none"),
    "i": ("deco.fence", "none"), "y": ("deco.deadtree", "none"),
}

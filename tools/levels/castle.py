"""Layout characters of the castle levels' decorations and moat (see levelgen.build's
extra_tiles). None of them collide; the wall ones draw the hall's far wall."""

CASTLE_TILES = {
    "#": ("deco.wall", "none"),
    "i": ("deco.wall_torch", "none"), "I": ("deco.torch", "none"),
    "n": ("deco.wall_banner", "none"), "N": ("deco.banner", "none"),
    "o": ("deco.wall_window", "none"),
    "h": ("deco.wall_chain", "none"), "H": ("deco.chain", "none"),
    "m": ("deco.merlon", "none"),
    "~": ("tile.water_top", "none"), "x": ("tile.water", "none"),
}

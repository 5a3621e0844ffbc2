"""Layout characters of the castle levels' decorations and moat (see levelgen.build's
extra_tiles). Only the plank on the far wall ("-") can be stood on; the rest do
not collide. An object placed in the far wall keeps the wall behind it."""

CASTLE_TILES = {
    "#": ("deco.wall", "none", "fill"),
    "-": ("deco.wall_oneway", "oneway"),
    "i": ("deco.wall_torch", "none"), "I": ("deco.torch", "none"),
    "n": ("deco.wall_banner", "none"), "N": ("deco.banner", "none"),
    "o": ("deco.wall_window", "none"),
    "h": ("deco.wall_chain", "none"), "H": ("deco.chain", "none"),
    "m": ("deco.merlon", "none"),
    "~": ("tile.water_top", "none"), "x": ("tile.water", "none"),
}

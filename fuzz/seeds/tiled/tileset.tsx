<?xml version="1.0"?>
<tileset name="t" tilewidth="16" tileheight="16" tilecount="4" columns="0"><tile id="1" type="Crate"><properties><property name="sprite" value="tile.dirt"/></properties></tile></tileset>

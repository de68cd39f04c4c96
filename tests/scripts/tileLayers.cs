// Tile map and tile layer script methods: the argument forms of cells, points and polygons, and their refusals.
new qelSceneGraph(Scene);
%map = Scene.getGlobalTileMap();
echo("map ", %map.getClassName(), " layers ", %map.getTileLayerCount());

// createTileLayer: four arguments, two pairs or one four-word argument give the same layer.
%a = %map.createTileLayer(10, 5, 2, 2);
%b = %map.createTileLayer("10 5", "2 2");
%c = %map.createTileLayer("10 5 2 2");
echo("counts ", %a.getTileCount(), " | ", %b.getTileCount(), " | ", %c.getTileCount(), " size ", %c.getTileSize());
echo("three args ", %map.createTileLayer(10, 5, 2));
echo("layers ", %map.getTileLayerCount(), " first ", %map.getTileLayer(0) == %a, " bad ", %map.getTileLayer(7));
%map.deleteTileLayerId(%b);
%map.deleteTileLayer(1);
%map.deleteTileLayer(4);
%map.deleteTileLayerId(999999);
echo("left ", %map.getTileLayerCount());

%a.setName(Grid);
// Cells as one two-word argument or two arguments.
echo("active ", Grid.setActiveTile("3 4", qelActiveTile) > 0, Grid.setActiveTile(5, 1, qelActiveTile, "") > 0);
echo("type ", Grid.getTileType("3 4"), " | ", Grid.getTileType(5, 1), " | empty '", Grid.getTileType(0, 0), "'");
echo("script ", Grid.setTileScript("3 4", "say hi"), Grid.setTileScript(5, 1, "wave", "ignored"), " ", Grid.getTileScript(3, 4), " / ", Grid.getTileScript("5 1"));
echo("actioned ", Grid.getTileScriptActioned(3, 4));
echo("data ", Grid.setTileCustomData("3 4", "gem"), " ", Grid.getTileCustomData(3, 4));
echo("flip ", Grid.setTileFlip("3 4", 1, 0), Grid.setTileFlip(5, 1, 0, 1), " ", Grid.getTileFlip(3, 4), " / ", Grid.getTileFlip("5 1"));
echo("collision flag without value ", Grid.setTileCollisionActive(3, 4));
echo("collision ", Grid.setTileCollisionActive(3, 4, 1), " ", Grid.getTileCollision(3, 4));

// Collision scale: "x y sx [sy]", "x y" then the scale, or x, y, sx [, sy].
Grid.setTileCollisionScale(3, 4, 0.5);
echo("scale ", getWords(Grid.getTileCollision(3, 4), 0, 3));
Grid.setTileCollisionScale("3 4", "0.25 0.75");
echo("scale ", getWords(Grid.getTileCollision(3, 4), 0, 3));
Grid.setTileCollisionScale("3 4 1 0.5");
echo("scale ", getWords(Grid.getTileCollision(3, 4), 0, 3));
Grid.setTileCollisionScale(3, 4, 0);
Grid.setTileCollisionScale(3, 4, 2, 1);
Grid.setTileCollisionScale(3);

// Custom polygons: three two-word arguments, six one-word arguments or one six-word argument.
Grid.setTileCollisionPolyCustom(3, 4, 3, "-1 -1", "1 -1", "0 1");
echo("poly ", getWords(Grid.getTileCollision(3, 4), 3, 9));
Grid.setTileCollisionPolyCustom("3 4", 3, -1, -1, 1, -1, 0, 1);
echo("poly ", getWords(Grid.getTileCollision(3, 4), 3, 9));
Grid.setTileCollisionPolyCustom(3, 4, 3, "-1 -1 1 -1 0 1");
echo("poly ", getWords(Grid.getTileCollision(3, 4), 3, 9));
Grid.setTileCollisionPolyCustom(3, 4, 3, "-1 -1", "1 -1");
Grid.setTileCollisionPolyCustom(3, 4, 3, "-1 -1", "2 -1", "0 1");
Grid.setTileCollisionPolyCustom(3, 4, 0, "");
Grid.setTileCollisionPolyPrimitive(3, 4, 0);
Grid.setTileCollisionPolyPrimitive("3 4", 65);
echo("primitive ", Grid.setTileCollisionPolyPrimitive(3, 4, 6), " ", getWord(Grid.getTileCollision(3, 4), 3));

// Sizes, pan and wrap.
Grid.setTileSize(8);
echo("size ", Grid.getTileSize());
Grid.setTileSize("8 4");
echo("size ", Grid.getTileSizeX(), " ", Grid.getTileSizeY());
Grid.setTileSize("8 4", 3);
Grid.setPanPosition("1 2");
Grid.setPanPositionY(5);
echo("pan ", Grid.getPanPositionX(), " ", Grid.getPanPositionY());
Grid.setAutoPan(3, 4);
Grid.setAutoPanX(-1);
echo("auto ", Grid.getAutoPanX(), " ", Grid.getAutoPanY());
Grid.setAutoPan(1, 2, 3);
Grid.setWrap(1, 0);
Grid.setWrapY(1);
echo("wrap ", Grid.getWrapX(), Grid.getWrapY());

// Resizing and clearing.
Grid.resizeLayer("4 5");
Grid.setTileCountX(6);
echo("resized ", Grid.getTileCount(), " kept ", Grid.getTileType(3, 4), " gone '", Grid.getTileType(5, 1), "'");
Grid.clearTile("3 4");
Grid.clearTile(3);
echo("cleared '", Grid.getTileType(3, 4), "'");
Grid.setActiveTile(0, 0, NoSuchClass);
Grid.setActiveTile(0, 0, SimObject);
Grid.setStaticTile(9, 9, NoSuchMap);
Grid.setAnimatedTile(0, 0, NoSuchAnimation);
Grid.setTileIcons(NoSuchMap);

// LayerFile "-" empties the field and leaves the layer alone.
Grid.LayerFile = "-";
echo("file '", Grid.LayerFile, "' still ", Grid.getTileCount());
%map.addTileLayer(NoSuchLayer);
%map.removeTileLayer(Scene);
%map.removeTileLayer(Grid);
echo("removed ", %map.getTileLayerCount(), " still in scene ", Grid.scenegraph $= "Scene");
echo("refused ", Grid.setActiveTile(0, 0, qelActiveTile));
%map.addTileLayer(Grid);
echo("added ", %map.getTileLayerCount(), " ", Grid.setActiveTile(0, 0, qelActiveTile) > 0);
%map.deleteAllLayers();
echo("all gone ", %map.getTileLayerCount(), " ", isObject(Grid));
Scene.delete();

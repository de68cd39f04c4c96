// level.cs -- the level: one tile layer drawn from the rows below, the coins on it and the hills behind.
//
// Each character of a row is one 4 x 4 world-unit cell: "G" grass on earth,
// "D" earth, "S" stone, "C" a crate (all solid), "o" a coin, " " air.  The
// level's top-left corner is the world's origin; +y points down.

$Level::tileSize = 4;
$Level::columns = 100;
$Level::rows = 15;
$Level::width = $Level::columns * $Level::tileSize;
$Level::height = $Level::rows * $Level::tileSize;
$Level::heroStart = "8 44";
// Coins are scene objects of this graph group, so picks can ask for them alone.
$Level::coinGroup = 2;

$Level::row[0]  = "S                                                                                                  S";
$Level::row[1]  = "S                                                                                                  S";
$Level::row[2]  = "S                                                                                                  S";
$Level::row[3]  = "S                                                                                                  S";
$Level::row[4]  = "S                                                                                                  S";
$Level::row[5]  = "S                          oo                                                                      S";
$Level::row[6]  = "S                  oo                   oo           oo                      o o                   S";
$Level::row[7]  = "S                         SSSS                                                                     S";
$Level::row[8]  = "S              o  SSSS                SSSSS         SSSS                    SSSSS                  S";
$Level::row[9]  = "S           o          o            o           oo                 o    o                          S";
$Level::row[10]  = "S    o o       C               o  C                       C o o C                   C o o C   o    S";
$Level::row[11]  = "S        C     C                 CC                       C     C                   C     C        S";
$Level::row[12]  = "GGGGGGGGGGGGGGGGGGGGGG   GGGGGGGGGGGGGGGGGGGGGG    GGGGGGGGGGGGGGGGGGGG   GGGGGGGGGGGGGGGGGGGGGGGGGG";
$Level::row[13]  = "DDDDDDDDDDDDDDDDDDDDDD   DDDDDDDDDDDDDDDDDDDDDD    DDDDDDDDDDDDDDDDDDDD   DDDDDDDDDDDDDDDDDDDDDDDDDD";
$Level::row[14]  = "DDDDDDDDDDDDDDDDDDDDDD   DDDDDDDDDDDDDDDDDDDDDD    DDDDDDDDDDDDDDDDDDDD   DDDDDDDDDDDDDDDDDDDDDDDDDD";

function Level::build()
{
   new qelSceneGraph(LevelScene);
   // Far hills and clouds behind the level, one picture every 100 units.
   for (%x = 0; %x < $Level::width; %x += 100)
   {
      %hills = new qelStaticSprite()
      {
         imageMap = HillsMap;
         Layer = 30;
      };
      %hills.setArea(%x, 20, %x + 100, 60);
      LevelScene.addToScene(%hills);
   }

   %layer = LevelScene.getGlobalTileMap().createTileLayer($Level::columns, $Level::rows, $Level::tileSize, $Level::tileSize);
   %layer.setName(LevelTiles);
   LevelTiles.setArea(0, 0, $Level::width, $Level::height);
   LevelTiles.setLayer(10);
   // The layer receives collisions: the tiles marked solid stop the hero.
   LevelTiles.setCollisionActive(false, true);

   // Without the tiles' picture there are no tiles (one line above said
   // which file is missing): the hero falls, and starts again, and again.
   %tilesDrawn = TilesMap.getIsValid();
   $Level::coinCount = 0;
   for (%y = 0; %y < $Level::rows; %y++)
   {
      %row = $Level::row[%y];
      for (%x = 0; %x < $Level::columns; %x++)
      {
         %frame = strpos("GDSC", getSubStr(%row, %x, 1));
         if (%frame >= 0 && %tilesDrawn)
         {
            LevelTiles.setStaticTile(%x, %y, TilesMap, %frame);
            LevelTiles.setTileCollisionActive(%x, %y, true);
         }
         else if (getSubStr(%row, %x, 1) $= "o")
            Level::addCoin(%x, %y);
      }
   }
   echo("The level: " @ $Level::columns @ " x " @ $Level::rows @ " tiles, " @ $Level::coinCount @ " coins.");
}

function Level::addCoin(%x, %y)
{
   %coin = new qelAnimatedSprite()
   {
      Position = Level::cellCentre(%x, %y);
      Size = "3 3";
      Layer = 5;
      GraphGroup = $Level::coinGroup;
   };
   if (isObject(CoinSpinAnimation))   // not when its picture is missing
      %coin.playAnimation(CoinSpinAnimation);
   LevelScene.addToScene(%coin);
   $Level::coinCount++;
}

/// The world point at the centre of the cell (x, y).
function Level::cellCentre(%x, %y)
{
   return (%x + 0.5) * $Level::tileSize SPC (%y + 0.5) * $Level::tileSize;
}

/// True when the cell under the world point (x, y) is solid ground; outside the level, false.
function Level::isSolidAt(%x, %y)
{
   %cell = LevelTiles.pickTile(%x SPC %y);
   return %cell !$= "" && LevelTiles.getTileType(%cell) !$= "";
}

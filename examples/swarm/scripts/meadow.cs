// meadow.cs -- the meadow: a tile layer of ground, its walls (the world
// limits) and the swarm of beetles that bounce off one another and the walls.
//
// The meadow spans (0, 0) .. (480, 360) world units; +y points down.

$Meadow::width = 480;
$Meadow::height = 360;
$Meadow::beetleCount = 2000;
// Beetles are scene objects of this graph group, so picks can ask for them alone.
$Meadow::beetleGroup = 1;

function Meadow::build()
{
   // The same seed every run: the same meadow and the same swarm.
   setRandomSeed(46);
   new qelSceneGraph(MeadowScene);

   // Ground: 32 x 24 cells of 15 units, mostly grass.
   %ground = MeadowScene.getGlobalTileMap().createTileLayer(32, 24, 15, 15);
   %ground.setName(GroundTiles);
   GroundTiles.setArea(0, 0, $Meadow::width, $Meadow::height);
   GroundTiles.setLayer(30);
   for (%y = 0; %y < 24; %y++)
      for (%x = 0; %x < 32; %x++)
      {
         %roll = getRandom(0, 9);
         %frame = %roll < 6 ? 0 : (%roll < 8 ? 1 : (%roll < 9 ? 2 : 3));
         GroundTiles.setStaticTile(%x, %y, GroundMap, %frame);
      }

   // Without their picture the beetles still roam, unseen (and one line
   // above said which file is missing, rather than one per beetle here).
   $Meadow::beetlesDrawn = BeetlesMap.getIsValid();
   // Each beetle starts in a cell of its own (50 x 40 cells over the meadow),
   // a little off its centre: none starts on top of another.
   for (%i = 0; %i < $Meadow::beetleCount; %i++)
   {
      %x = (%i % 50 + 0.5) * $Meadow::width / 50 + getRandom(-2, 2);
      %y = (mFloor(%i / 50) + 0.5) * $Meadow::height / 40 + getRandom(-2, 2);
      Meadow::addBeetle(getRandom(0, 3), %x SPC %y);
   }
   echo("The meadow: " @ $Meadow::width @ " x " @ $Meadow::height @ " units, " @ $Meadow::beetleCount @ " beetles.");
}

function Meadow::beetlesLeft()
{
   return $Meadow::beetleCount - $Game::caught;
}

function Meadow::addBeetle(%kind, %position)
{
   %angle = getRandom(0, 359);
   %beetle = new qelStaticSprite()
   {
      class = Beetle;
      Position = %position;
      Size = "3 3";
      Layer = 10;
      GraphGroup = $Meadow::beetleGroup;
      CollisionActiveSend = true;
      CollisionActiveReceive = true;
      // Round bodies that trade their momentum when they meet.  (BOUNCE
      // here left pairs that came to overlap stuck to each other: each one's
      // bounce undid the other's, tick after tick.)
      CollisionDetectionMode = CIRCLE;
      CollisionCircleSuperscribed = false;
      CollisionResponseMode = RIGID;
      Restitution = 1;
      Friction = 0;
      CollisionCallback = true;
      WorldLimitMode = BOUNCE;
      WorldLimitCallback = true;
      WorldLimitMin = "0 0";
      WorldLimitMax = $Meadow::width SPC $Meadow::height;
   };
   if ($Meadow::beetlesDrawn)
      %beetle.setImageMap(BeetlesMap, %kind);
   %beetle.setLinearVelocityPolar(%angle, getRandom(6, 14));
   %beetle.faceAhead();
   MeadowScene.addToScene(%beetle);
   return %beetle;
}

// A beetle turns its head the way it goes after every bounce.  Its picture
// faces right, which is 90 degrees round from the scene's "up" at 0.
function Beetle::faceAhead(%this)
{
   %this.setRotation(getWord(%this.getLinearVelocityPolar(), 0) - 90);
}

function Beetle::onCollision(%this, %hit, %srcRef, %dstRef, %time, %normal, %count, %contacts)
{
   %this.faceAhead();
   if (%hit.class $= "Beetle")
      %hit.faceAhead();
}

function Beetle::onWorldLimit(%this, %mode, %side)
{
   %this.faceAhead();
}

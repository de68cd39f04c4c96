// scene.cs -- the scene under the field: balls fall under a constant force and bounce off the floor,
// and the player walks with the arrow keys or goes where the mouse clicks.
//
// The pictures are cells of one image map (art/sprites.png); the player's
// two steps are an animation.  Each ball tells the terminal when it first
// lands (its "onCollision" callback).  Without a window there is no scene.

function Scene::build()
{
   datablock qelImageMapDatablock(DemoSpritesMap)
   {
      imageName = "art/sprites.png";
      imageMode = CELL;
      cellWidth = 16;
      cellHeight = 16;
      filterMode = NONE;
   };
   datablock qelAnimationDatablock(DemoWalkAnimation)
   {
      imageMap = DemoSpritesMap;
      animationFrames = "2 3";
      animationTime = 0.4;
   };

   // The scene is 140 x 34 world units, five pixels each, over a sky.  The
   // sky is the opaque control behind the window: a scene window draws only
   // its sprites and the canvas does not clear the frame before, so without
   // a fill under it a moving sprite would leave a trail.
   new GuiControlProfile(DemoSkyProfile)
   {
      opaque = true;
      fillColor = "196 222 240";
      border = 1;
      borderColor = "90 80 60";
   };
   new qelSceneGraph(DemoScene);
   new GuiControl(DemoSky)
   {
      Profile = "DemoSkyProfile";
      HorizSizing = "center";
      Position = "50 320";
      Extent = "700 170";

      new qelSceneWindow(DemoSceneWindow)
      {
         Profile = "DemoSkyProfile";
         Position = "0 0";
         Extent = "700 170";
         useWindowMouseEvents = true;
      };
   };
   DemoScreen.add(DemoSky);
   DemoSceneWindow.setSceneGraph(DemoScene);
   DemoSceneWindow.setCurrentCameraArea(-70, -17, 70, 17);

   // Downwards is +y: the force pulls everything that moves.
   DemoScene.setConstantForce(0, 40, true);

   for (%x = -70; %x < 70; %x += 8)
   {
      %tile = new qelStaticSprite()
      {
         imageMap = DemoSpritesMap;
         frame = 4;
         Immovable = true;
         CollisionActiveReceive = true;
      };
      %tile.setArea(%x, 13, %x + 8, 21);
      DemoScene.addToScene(%tile);
   }

   Scene::addBall(RedBall, 0, -40, -15, 0.8);
   Scene::addBall(OrangeBall, 1, -10, -12, 0.6);
   Scene::addBall(LateBall, 0, 30, -30, 0.9);

   new qelAnimatedSprite(DemoPlayer)
   {
      Size = "8 8";
      Position = "0 9";
      CollisionActiveSend = true;
      CollisionActiveReceive = true;
      CollisionResponseMode = CLAMP;
      Layer = 1;
      WorldLimitMode = CLAMP;
      WorldLimitMin = "-66 -17";
      WorldLimitMax = "66 17";
   };
   DemoScene.addToScene(DemoPlayer);
   Scene::animatePlayer(false);

   new ActionMap(DemoMoveMap);
   DemoMoveMap.bind(keyboard, "left", "walkLeft");
   DemoMoveMap.bind(keyboard, "right", "walkRight");
   DemoMoveMap.push();
}

/// A ball of the image map's `frame`, dropped at (x, y), bouncing with `restitution`.
function Scene::addBall(%name, %frame, %x, %y, %restitution)
{
   %ball = new qelStaticSprite(%name)
   {
      imageMap = DemoSpritesMap;
      frame = %frame;
      Size = "6 6";
      Position = %x SPC %y;
      CollisionActiveSend = true;
      CollisionActiveReceive = true;
      CollisionResponseMode = BOUNCE;
      CollisionDetectionMode = CIRCLE;
      CollisionCallback = true;
      Restitution = %restitution;
   };
   DemoScene.addToScene(%ball);
}

function qelStaticSprite::onCollision(%this, %hit, %srcRef, %dstRef, %time, %normal, %count, %contacts)
{
   if (%this.landed)
      return;
   %this.landed = true;
   echo(%this.getName() @ " lands and bounces (scene time " @ mFloatLength(DemoScene.getSceneTime(), 2) @ " s)");
}

// The arrow keys: held, the player walks; let go, it stops.  An action map
// calls global functions only, so these two carry no "Scene::" prefix.
function walkLeft(%down)
{
   $Scene::left = %down;
   Scene::walk();
}

function walkRight(%down)
{
   $Scene::right = %down;
   Scene::walk();
}

function Scene::walk()
{
   %speed = 20 * ($Scene::right - $Scene::left);
   DemoPlayer.setLinearVelocityX(%speed);
   Scene::animatePlayer(%speed != 0);
   if (%speed != 0)
      DemoPlayer.setFlipX(%speed < 0);
}

/// Walking, the player steps; standing, it shows its first step.
function Scene::animatePlayer(%walking)
{
   if (%walking)
      DemoPlayer.playAnimation(DemoWalkAnimation);
   else
      DemoPlayer.setAnimation(DemoWalkAnimation);
}

// A click in the scene: the player walks there and stops.
function DemoSceneWindow::onMouseDown(%this, %modifiers, %worldPoint, %clicks)
{
   %x = getWord(%worldPoint, 0);
   %dx = %x - DemoPlayer.getPositionX();
   DemoPlayer.moveTo(%x SPC DemoPlayer.getPositionY(), 20, true, false);
   Scene::animatePlayer(true);
   DemoPlayer.setFlipX(%dx < 0);
}

function DemoPlayer::onPositionTarget(%this)
{
   %this.setLinearVelocityX(0);
   Scene::animatePlayer(false);
}

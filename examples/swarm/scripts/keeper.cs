// keeper.cs -- the keeper: walks the meadow (beetles bounce off him), and
// catches the beetle under a click: a pick of the scene at that point.

$Keeper::speed = 30;
$Keeper::start = "240 180";

function Keeper::create()
{
   new qelStaticSprite(KeeperSprite)
   {
      imageMap = KeeperMap;
      Position = $Keeper::start;
      Size = "8 8";
      Layer = 5;
      // Beetles that run into him bounce; he is not pushed about.
      CollisionActiveReceive = true;
      CollisionPhysicsReceive = false;
      CollisionDetectionMode = CIRCLE;
      CollisionCircleScale = 0.6;
      WorldLimitMode = CLAMP;
      WorldLimitMin = "4 4";
      WorldLimitMax = $Meadow::width - 4 SPC $Meadow::height - 4;
   };
   MeadowScene.addToScene(KeeperSprite);
   $Game::caught = 0;
   $Controls::moveX = 0;
   $Controls::moveY = 0;
}

/// Walks the way the controls point, facing that way.
function Keeper::walk()
{
   %x = $Controls::moveX;
   %y = $Controls::moveY;
   KeeperSprite.setLinearVelocity(%x * $Keeper::speed SPC %y * $Keeper::speed);
   if (%x != 0 || %y != 0)
      KeeperSprite.setRotation(getWord(KeeperSprite.getLinearVelocityPolar(), 0) - 90);
}

/// Catches the beetle at a world point, if there is one there; true when one was caught.
function Keeper::catchAt(%worldPoint)
{
   %picked = MeadowScene.pickPoint(%worldPoint, 1 << $Meadow::beetleGroup);
   if (%picked $= "")
   {
      alxPlay(BumpSound);
      return false;
   }
   %beetle = getWord(%picked, 0);
   $Game::caught++;
   echo("Caught beetle " @ $Game::caught @ " at " @ mFloor(%beetle.getPositionX()) SPC mFloor(%beetle.getPositionY()));
   %beetle.safeDelete();
   alxPlay(CatchSound);
   MeadowView.startCameraShake(3, 0.4);
   Screen::update();
   return true;
}

// Autoplay: the keeper walks a slow loop round the meadow's middle and
// catches a beetle near him every half second; he stops catching a while
// before the end so the camera is still for the picture.
$Keeper::autoPlayTime = 8;

function Keeper::startAutoPlay()
{
   $Keeper::autoPlay = true;
   $Keeper::autoStep = 0;
   Keeper::autoPilot();
   schedule($Keeper::autoPlayTime * 1000, 0, "Keeper::stopAutoPlay");
}

function Keeper::autoPilot()
{
   if (!$Keeper::autoPlay)
      return;
   // A new heading every half second, turning a little each time.
   %angle = 90 + 25 * $Keeper::autoStep;
   $Controls::moveX = mSin(mDegToRad(%angle));
   $Controls::moveY = -mCos(mDegToRad(%angle));
   Keeper::walk();
   if ($Keeper::autoStep * 500 < ($Keeper::autoPlayTime - 1.5) * 1000)
   {
      %near = MeadowScene.pickRadius(KeeperSprite.getPosition(), 12, 1 << $Meadow::beetleGroup);
      if (%near !$= "")
         Keeper::catchAt(getWord(%near, 0).getPosition());
   }
   $Keeper::autoStep++;
   schedule(500, 0, "Keeper::autoPilot");
}

function Keeper::stopAutoPlay()
{
   $Keeper::autoPlay = false;
   MeadowScene.setScenePause(true);
   Screen::holdCamera();
   echo("autoplay finished: caught " @ $Game::caught @ ", keeper at " @ mFloor(KeeperSprite.getPositionX()) SPC mFloor(KeeperSprite.getPositionY()));
   Options::startAutoQuit();
}

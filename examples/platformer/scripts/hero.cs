// hero.cs -- the hero: runs, jumps, falls under a constant force, stands on
// the solid tiles, collects coins and starts again at the beginning after a
// fall into a pit.  "onUpdate" runs every scene tick.

$Hero::runSpeed = 26;
$Hero::jumpSpeed = 60;
$Hero::gravity = 150;
// Seconds after the last touch of the ground in which a jump still starts.
$Hero::groundGrace = 0.1;

function Hero::create()
{
   new qelAnimatedSprite(HeroSprite)
   {
      Position = $Level::heroStart;
      Size = "4 4";
      Layer = 4;
      CollisionActiveSend = true;
      CollisionActiveReceive = false;
      CollisionResponseMode = CLAMP;
      CollisionCallback = true;
      // The body is a little narrower than the picture.
      CollisionPolyScale = "0.55 1";
      ConstantForce = "0 " @ $Hero::gravity;
      ConstantForceGravitic = true;
   };
   HeroSprite.show(HeroStandAnimation);
   LevelScene.addToScene(HeroSprite);
   HeroSprite.enableUpdateCallback();
   $Hero::groundTime = -1;
   $Hero::falling = false;
   $Game::score = 0;
   $Controls::run = 0;
   $Controls::jump = false;
}

/// Plays an animation unless it is the one playing already (or its picture is missing).
function HeroSprite::show(%this, %animation)
{
   if (isObject(%animation) && %this.getAnimationName() !$= %animation)
      %this.playAnimation(%animation);
}

function HeroSprite::isOnGround(%this)
{
   return $Hero::groundTime >= 0 && LevelScene.getSceneTime() - $Hero::groundTime <= $Hero::groundGrace;
}

// A collision with the tiles: a floor under the hero marks him standing.
function HeroSprite::onCollision(%this, %hit, %srcRef, %dstRef, %time, %normal, %count, %contacts)
{
   if (getWord(%normal, 1) < -0.5)
   {
      if ($Hero::falling)
         alxPlay(LandSound);
      $Hero::falling = false;
      $Hero::groundTime = LevelScene.getSceneTime();
   }
}

function HeroSprite::onUpdate(%this)
{
   if ($Hero::autoPlay)
      Hero::autoPilot();

   %onGround = %this.isOnGround();
   %this.setLinearVelocityX($Controls::run * $Hero::runSpeed);
   if ($Controls::jump && %onGround)
   {
      %this.setLinearVelocityY(-$Hero::jumpSpeed);
      $Hero::groundTime = -1;
      %onGround = false;
      alxPlay(JumpSound);
   }
   $Controls::jump = false;
   if (!%onGround && %this.getLinearVelocityY() > 20)
      $Hero::falling = true;

   // The picture: in the air, running, or standing; facing the way he runs.
   if ($Controls::run != 0)
      %this.setFlipX($Controls::run < 0);
   if (!%onGround)
      %this.show(HeroJumpAnimation);
   else if ($Controls::run != 0)
      %this.show(HeroRunAnimation);
   else
      %this.show(HeroStandAnimation);

   Hero::collectCoins();
   if (%this.getPositionY() > $Level::height + 8)
      Hero::fellDown();
}

function Hero::collectCoins()
{
   %coins = LevelScene.pickRadius(HeroSprite.getPosition(), 2.5, 1 << $Level::coinGroup);
   for (%i = 0; %i < getWordCount(%coins); %i++)
   {
      %coin = getWord(%coins, %i);
      $Game::score++;
      echo("Coin! Score " @ $Game::score @ " (at " @ mFloor(%coin.getPositionX()) @ ", " @ mFloor(%coin.getPositionY()) @ ", " @ mFloatLength(LevelScene.getSceneTime(), 1) @ " s)");
      Hero::sparkle(%coin.getPosition());
      alxPlay(CoinSound);
      %coin.safeDelete();
      Screen::update();
      if ($Game::score == $Level::coinCount)
         echo("Every coin found!");
   }
}

/// A short burst of golden sparks at a point.
function Hero::sparkle(%position)
{
   %effect = new qelParticleEffect() { Position = %position; Layer = 3; };
   %emitter = %effect.addEmitter();
   %emitter.setImageMap(SparkMap);
   %emitter.setParticleOrientationMode(RANDOM);
   %emitter.selectGraph(quantity_base);
   %emitter.setDataKeyValue(0, 80);
   %emitter.selectGraph(particlelife_base);
   %emitter.setDataKeyValue(0, 0.5);
   %emitter.selectGraph(particlelife_var);
   %emitter.setDataKeyValue(0, 0.3);
   %emitter.selectGraph(sizex_base);
   %emitter.setDataKeyValue(0, 2);
   %emitter.selectGraph(sizey_base);
   %emitter.setDataKeyValue(0, 2);
   %emitter.selectGraph(speed_base);
   %emitter.setDataKeyValue(0, 9);
   %emitter.selectGraph(speed_var);
   %emitter.setDataKeyValue(0, 5);
   %emitter.selectGraph(visibility_life);
   %emitter.addDataKey(1, 0);
   %emitter.setBlending(true, SRC_ALPHA, ONE_MINUS_SRC_ALPHA);
   LevelScene.addToScene(%effect);
   %effect.setEffectLifeMode(KILL, 0.15);
   %effect.playEffect();
}

function Hero::fellDown()
{
   echo("The hero fell into a pit and starts again.");
   HeroSprite.setPosition($Level::heroStart);
   HeroSprite.setLinearVelocity("0 0");
   $Hero::falling = false;
}

// Autoplay: the hero runs right and jumps when a block stands in his way or
// the ground ends ahead of him; after a while the scene stops for a picture.
$Hero::autoPlayTime = 7.6;

function Hero::startAutoPlay()
{
   $Hero::autoPlay = true;
   schedule($Hero::autoPlayTime * 1000, 0, "Hero::stopAutoPlay");
}

function Hero::autoPilot()
{
   $Controls::run = 1;
   %x = HeroSprite.getPositionX();
   %feet = HeroSprite.getPositionY() + 1;
   %blocked = Level::isSolidAt(%x + 4, %feet) || Level::isSolidAt(%x + 4, %feet - 4);
   %gapAhead = !Level::isSolidAt(%x + 3, %feet + 3);
   if (%blocked || %gapAhead)
      $Controls::jump = true;
}

function Hero::stopAutoPlay()
{
   $Hero::autoPlay = false;
   $Controls::run = 0;
   LevelScene.setScenePause(true);
   Screen::holdCamera();
   echo("autoplay finished: score " @ $Game::score @ ", hero at " @ mFloor(HeroSprite.getPositionX()) SPC mFloor(HeroSprite.getPositionY()));
   Options::startAutoQuit();
}
